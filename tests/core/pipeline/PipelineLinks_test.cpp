#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"

namespace {

using IOBase = Pipeline::IOBase;

IOBase* MakeIO(ToolId id) {
    auto* tool = dynamic_cast<IOBase*>(CreateTool(id));
    EXPECT_TRUE(tool) << ToolIdText(id);
    return tool;
}

// Upstream values 100 + i, so a followed value never equals the downstream tool's own by chance.
void MarkUpstream(IOBase& tool, bool effective) {
    for (size_t i = 0; i < tool.values.size(); ++i) {
        tool.values[i] = 100.0 + static_cast<double>(i);
        if (effective) tool.effectiveValues[i] = 100.0 + static_cast<double>(i);
    }
    if (effective)
        for (size_t i = 0; i < tool.values.size(); ++i) tool.values[i] = -5.0;  // must not be read
}

}  // namespace

TEST(LinkSync, DownstreamToolsFollowTheLinkedValuesOfTheToolUpstream) {
    const std::map<int, int> video = {{7, 0}, {8, 1}, {9, 2}, {10, 3}, {11, 4}, {12, 7}, {13, 10}, {14, 11}, {15, 12}};
    std::map<int, int> sameIndex;
    for (int i = 7; i <= 15; ++i) sameIndex[i] = i;
    const struct {
        ToolId upstream, downstream;
        bool preview;  // downstream is the preview tool behind the output tool
        std::map<int, int> follows;  // downstream index -> upstream index
    } rows[] = {
        {'vidi', 'vido', false, video},
        {'pani', 'vido', false, {{9, 0}}},
        {'cini', 'cino', false, {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}}},
        {'vido', 'vidp', true, sameIndex},
        {'cini', 'vido', false, {}},  // no link name in common
    };
    for (const auto& row : rows) {
        const std::string what = ToolIdText(row.upstream) + "/" + ToolIdText(row.downstream);
        Pipeline p;
        CriticalSectionLock lock(p.renderLock);
        IOBase* up = MakeIO(row.upstream);
        IOBase* down = MakeIO(row.downstream);
        ASSERT_TRUE(up && down) << what;
        MarkUpstream(*up, row.preview);
        down->effectiveValues.assign(down->values.size(), -1.0);
        if (row.preview) {
            p.SetOutputTool(up);
            p.SetPreviewTool(down);
            p.SyncPreviewFromOutput();
            EXPECT_EQ(p.PreviewOutputLinked(nullptr), !row.follows.empty()) << what;
        } else {
            p.SetInputTool(up);
            p.SetOutputTool(down);
            p.SyncOutputFromInput();
            EXPECT_EQ(p.InputOutputLinked(nullptr), !row.follows.empty()) << what;
        }
        const auto& source = row.preview ? up->effectiveValues : up->values;
        for (int i = 0; i < down->ValueCount(); ++i) {
            const auto link = row.follows.find(i);
            const double expected = link != row.follows.end() ? source[static_cast<size_t>(link->second)] : down->values[static_cast<size_t>(i)];
            EXPECT_EQ(down->effectiveValues[static_cast<size_t>(i)], expected) << what << " index " << i;
        }
        EXPECT_EQ(up->values[0], row.preview ? -5.0 : 100.0) << what << ": the sync never writes values";
    }
}

TEST(LinkSync, SwitchesDecideWhichLinksAreInForce) {
    Pipeline p;
    CriticalSectionLock lock(p.renderLock);
    IOBase& in = *p.InputTool();
    IOBase& out = *p.OutputTool();
    MarkUpstream(in, false);
    out.values[7] = 1.8;  // own gamma

    // Link-all and the gamma link off: gamma is the output's own, the rest still follow by their switches.
    out.values[0] = 0.0;
    out.values[1] = 0.0;
    p.SyncOutputFromInput();
    EXPECT_FALSE(p.IsOutputLinked());
    EXPECT_EQ(p.OutputEffectiveValue(7), 1.8);
    EXPECT_EQ(p.OutputEffectiveValue(8), in.values[1]);
    EXPECT_EQ(p.OutputEffectiveValue(13), in.values[10]);

    // Link-all on overrides an individual switch that is off.
    out.values[0] = 1.0;
    p.SyncOutputFromInput();
    EXPECT_TRUE(p.IsOutputLinked());
    // The link carries the input's value as it is (the markers lie outside the gamma's bounds, which
    // the renderers' getter applies).
    EXPECT_EQ(out.effectiveValues[7], in.values[0]);

    // Every switch off: the output renders with its own values only.
    for (int i = 0; i <= 6; ++i) out.values[static_cast<size_t>(i)] = 0.0;
    p.SyncOutputFromInput();
    EXPECT_EQ(out.effectiveValues, out.values);

    EXPECT_EQ(p.OutputEffectiveValue(-1), 0.0);
    EXPECT_EQ(p.OutputEffectiveValue(16), 0.0);
}

TEST(LinkSync, PreviewFollowsTheInputThroughTheOutput) {
    Pipeline p;
    CriticalSectionLock lock(p.renderLock);
    MarkUpstream(*p.InputTool(), false);
    p.SyncOutputFromInput();
    p.SyncPreviewFromOutput();
    const IOBase& in = *p.InputTool();
    const int inputIndex[] = {0, 1, 2, 3, 4, 7, 10, 11, 12};
    // The links carry the input's values as they are; the renderers' getter keeps them in bounds.
    const IOBase& preview = *p.PreviewTool();
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(preview.effectiveValues[static_cast<size_t>(7 + k)], in.values[static_cast<size_t>(inputIndex[k])]) << 7 + k;
    EXPECT_EQ(p.PreviewEffectiveValue(0), 1.0) << "switches are the preview's own";
    EXPECT_TRUE(p.IsPreviewLinked());
    EXPECT_TRUE(p.InputOutputLinked("linkGrayRef"));
    EXPECT_FALSE(p.InputOutputLinked("linkLADf"));
    EXPECT_TRUE(p.PreviewOutputLinked("linkRoll"));
}
