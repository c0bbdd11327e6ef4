// Every panel row against the grading tool it edits: a value the user can set is one the renders
// keep, and a reset gives what the tool itself declares.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/model/ListParameter.h"
#include "app/model/TypedParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/ToolValueBounds.h"
#include "ui/tools/IOTool.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "tests/render/cpu/PointToolRenderHarness.h"
#include "tests/support/Photographs.h"

namespace {

std::string Name(ToolId id) {
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>(id >> shift & 0xFF);
    return name;
}

// Rows whose panel reaches past what the renders keep, and why the renders cannot follow.
struct RangeException {
    ToolId id;
    int first, last;
    const char* reason;
};
constexpr RangeException kRangeExceptions[] = {
    {'cini', 0, 2, "a log gamma near 0 raises ten to the power of a code value's hundreds: the renders take 0.2 at least"},
    {'cino', 4, 6, "a log gamma near 0 raises ten to the power of a code value's hundreds: the renders take 0.2 at least"},
    {'lift', 2, 4, "the offsets raised to a gamma of 10 and exposed by 32 stops overflow a float past about 780"},
    {'lggn', 6, 8, "a channel gamma of 0 raises to an infinite power: the renders take 0.1 at least"},
    {'oggn', 6, 8, "a channel gamma of 0 raises to an infinite power: the renders take 0.1 at least"},
    {'wmcl', 0, 1, "two shifts past 32 stops and the exposure overflow a float; at 32 the picture is one colour"},
};

bool RangeExcepted(ToolId id, int index) {
    for (const RangeException& e : kRangeExceptions)
        if (e.id == id && index >= e.first && index <= e.last) return true;
    return false;
}

// Calls f(kind, control, tool) for every kind that has a panel (the I/O tools' included), its rows
// declared.
template <class F>
void ForEveryPanel(F&& f) {
    for (const ToolKind& kind : ToolCatalogue()) {
        const Rect rect{0, 0, 100, 132};
        std::unique_ptr<ToolControl> control(IsIOToolId(kind.id) ? CreateIOToolControl(nullptr, rect, kind.id, nullptr)
                                                                 : CreateChainToolControl(nullptr, rect, kind.id, nullptr));
        ASSERT_NE(control, nullptr);
        if (!control->HasPanel()) continue;
        control->DeclareParameters();
        std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(kind.id));
        SCOPED_TRACE(Name(kind.id));
        f(kind, *control, *tool);
    }
}

}  // namespace

TEST(PanelRowsAgainstTools, EveryRowStaysInsideTheRangeItsToolRendersWith) {
    int rows = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase&) {
        for (int i = 0; i < control.Count() && i < kind.valueCount; ++i) {
            auto* row = dynamic_cast<TypedParameter<double>*>(control.At(i));
            if (!row || RangeExcepted(kind.id, i)) continue;
            double low = 0, high = 0;
            row->GetMin(low);
            row->GetMax(high);
            const ValueRange kept = ToolValueRange(kind.id, i);
            EXPECT_GE(low, kept.low) << "row " << i << " " << control.ParameterLabel(i);
            EXPECT_LE(high, kept.high) << "row " << i << " " << control.ParameterLabel(i);
            ++rows;
        }
    });
    EXPECT_GT(rows, 300);
}

// Most grading tools declare no defaults (every value 0) and leave a fresh tool's values to its panel;
// a tool that does declare its own is the one its panel resets to.
TEST(PanelRowsAgainstTools, APanelResetsToTheDefaultsItsToolDeclares) {
    int declaring = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase& tool) {
        bool declares = false;
        for (int i = 0; i < kind.valueCount; ++i) declares = declares || tool.DefaultValue(i) != 0.0;
        if (!declares) return;
        ++declaring;
        for (int i = 0; i < control.Count() && i < kind.valueCount; ++i) {
            control.At(i)->ResetToDefault();
            EXPECT_EQ(control.ValueAsDouble(i), tool.DefaultValue(i)) << "row " << i << " " << control.ParameterLabel(i);
        }
    });
    EXPECT_GE(declaring, 10);
}

// A choice row offers every value its tool renders apart: past its last item every value renders
// alike, the tool's fallback. The picture is exposed before the tool runs, so mixing it back with the
// frame shows.
TEST(PanelRowsAgainstTools, AChoiceRowOffersEveryValueItsToolRendersApart) {
    FloatBufferRGBA photo;
    ASSERT_TRUE(Photographs::Load("rocket_crop.ppm", photo));
    int lists = 0;
    ForEveryPanel([&](const ToolKind& kind, ToolControl& control, const PipelineScope::ToolBase& declared) {
        for (int i = 0; i < control.Count() && i < kind.valueCount; ++i) {
            auto* list = dynamic_cast<ListParameter*>(control.At(i));
            if (!list) continue;
            ++lists;
            const int items = static_cast<int>(list->items.size());
            auto render = [&](double choice) {
                RenderTest::Harness h;
                h.Load(photo);
                auto exposure = RenderTest::Make('expo', {1.0});
                std::unique_ptr<PipelineScope::ToolBase> tool(declared.Clone());
                for (int j = 0; j < kind.valueCount; ++j)
                    tool->values[static_cast<size_t>(j)] = j < control.Count() ? control.ValueAsDouble(j) : declared.DefaultValue(j);
                tool->values[static_cast<size_t>(i)] = choice;
                h.context.BeginFrame(false);
                exposure->RenderCpu(h.pipeline, h.context);
                tool->RenderCpu(h.pipeline, h.context);
                const FloatBufferRGBA& out = *h.context.CurrentImage();
                std::vector<float> pixels;
                for (int y = 0; y < out.height; ++y)
                    for (int x = 0; x < out.width; ++x) {
                        const FloatPixelRGBA& p = out.Row(y)[x];
                        pixels.insert(pixels.end(), {p.r, p.g, p.b, p.a});
                    }
                return pixels;
            };
            SCOPED_TRACE(std::string("row ") + control.ParameterLabel(i));
            const std::vector<float> first = render(0);
            EXPECT_NE(render(items - 1), first) << "the last item renders as the first: the picture shows no choice";
            const std::vector<float> past = render(items);
            for (int further = items + 1; further < items + 4; ++further)
                EXPECT_EQ(render(further), past) << further << " renders apart from " << items << ": the row cannot choose it";
        }
    });
    EXPECT_GE(lists, 4) << "the shapes and modes of the two masks";
}
