#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"

namespace {

using Change = Pipeline::ParamChangeEvent;

// A Pipeline whose chain holds `count` lift/gamma/gain tools (each with a custom name), render lock held.
struct ChainFixture {
    Pipeline p;
    CriticalSectionLock lock{p.renderLock};
    explicit ChainFixture(int count) {
        for (int i = 0; i < count; ++i) {
            Pipeline::ToolBase* tool = CreateTool('lggn');
            std::strcpy(tool->customName, "Custom");
            p.AppendTool(tool);
        }
    }
    void Push(Change c) { p.ChangeQueue().Push(c); }
};

}  // namespace

TEST(ParamChanges, EveryRecordKindReachesItsTarget) {
    const int toolValues = ChainFixture(1).p.ToolAt(0)->ValueCount();
    ASSERT_GE(toolValues, 2);
    struct Case {
        const char* what;
        std::vector<Change> records;
        std::function<bool(const Pipeline&)> holds;
    };
    const Case cases[] = {
        {"value", {{1, 1, 0.3}}, [](const Pipeline& p) { return p.ToolAt(1)->values[1] == 0.3 && p.ToolAt(0)->values[1] != 0.3; }},
        {"later record wins", {{0, 0, 0.1}, {0, 0, 0.2}}, [](const Pipeline& p) { return p.ToolAt(0)->values[0] == 0.2; }},
        {"value past the chain", {{3, 0, 0.3}}, [](const Pipeline& p) { return p.ToolAt(2)->IsAtDefault() && p.ToolAt(0)->IsAtDefault(); }},
        {"value past the tool", {{0, toolValues, 0.3}}, [](const Pipeline& p) { return p.ToolAt(0)->IsAtDefault(); }},
        {"master bypass on", {{-7, -1, 1.0}}, [](const Pipeline& p) { return p.masterBypass && !p.ToolAt(0)->bypassed; }},
        {"master bypass off", {{-7, -1, 1.0}, {-1, -1, 0.0}}, [](const Pipeline& p) { return !p.masterBypass; }},
        {"tool bypass, any non-zero", {{2, -1, 0.5}}, [](const Pipeline& p) { return p.ToolAt(2)->bypassed && !p.masterBypass; }},
        {"tool bypass off", {{2, -1, 1.0}, {2, -1, 0.0}}, [](const Pipeline& p) { return !p.ToolAt(2)->bypassed; }},
        {"custom name cleared", {{1, -2, 0.0}}, [](const Pipeline& p) {
             const char* name = p.ToolAt(1)->customName;
             return std::all_of(name, name + 128, [](char c) { return c == 0; }) && p.ToolAt(0)->HasCustomName();
         }},
        {"shown parameter truncated", {{0, -3, 2.9}}, [](const Pipeline& p) { return p.ToolAt(0)->shownParameter == 2; }},
        {"shown parameter none", {{0, -3, 2.0}, {0, -3, -1.0}}, [](const Pipeline& p) { return p.ToolAt(0)->shownParameter == -1; }},
        {"shown parameter NaN", {{0, -3, std::nan("")}}, [](const Pipeline& p) { return p.ToolAt(0)->shownParameter < 0; }},
        {"strength clamped high", {{10000, 0, 1.7}}, [](const Pipeline& p) { return p.lookStrength == 1.0; }},
        {"strength clamped low", {{10000, 0, -0.2}}, [](const Pipeline& p) { return p.lookStrength == 0.0; }},
        {"strength", {{10000, 0, 0.25}}, [](const Pipeline& p) { return p.lookStrength == 0.25; }},
        {"strength other param", {{10000, 0, 0.25}, {10000, 1, 0.5}}, [](const Pipeline& p) { return p.lookStrength == 0.25; }},
        {"unknown command", {{0, -4, 1.0}, {-1, 3, 1.0}}, [](const Pipeline& p) {
             return p.ToolAt(0)->IsAtDefault() && !p.ToolAt(0)->bypassed && !p.masterBypass && p.ToolAt(0)->HasCustomName();
         }},
        {"strength tool index with a command is a chain position", {{10000, -1, 1.0}}, [](const Pipeline& p) { return !p.masterBypass; }},
    };
    for (const Case& c : cases) {
        ChainFixture f(3);
        for (const Change& r : c.records) f.Push(r);
        f.p.ApplyParamChanges();
        EXPECT_TRUE(c.holds(f.p)) << c.what;
        Change left;
        EXPECT_FALSE(f.p.ChangeReader().Pop(left)) << c.what << ": applied all";
    }
}

TEST(ParamChanges, ChainLengthIsJudgedWhenApplied) {
    ChainFixture f(2);
    f.Push({2, 5, 0.3});
    f.p.ApplyParamChanges();
    EXPECT_EQ(f.p.ToolCount(), 2);
    f.p.AppendTool(CreateTool('lggn'));
    f.Push({2, 0, 0.3});
    f.p.ApplyParamChanges();
    EXPECT_EQ(f.p.ToolAt(2)->values[0], 0.3);
    f.p.ApplyParamChanges();  // empty queue: nothing happens
    EXPECT_EQ(f.p.ToolAt(2)->values[0], 0.3);
}

TEST(ParamChanges, ClearToolsDropsWhatWasQueuedForTheOldChain) {
    ChainFixture f(2);
    f.Push({0, 0, 0.7});
    f.Push({1, -1, 1.0});
    f.p.ClearTools();
    f.p.AppendTool(CreateTool('lggn'));
    f.p.AppendTool(CreateTool('lggn'));
    f.Push({1, 1, 0.4});
    f.p.ApplyParamChanges();
    EXPECT_NE(f.p.ToolAt(0)->values[0], 0.7);
    EXPECT_FALSE(f.p.ToolAt(1)->bypassed);
    EXPECT_EQ(f.p.ToolAt(1)->values[1], 0.4) << "what came after the clear applies";
}

TEST(ParamChanges, ALappedReaderAppliesTheNewestRing) {
    // 500 pushes between two renders all apply; of 501 the oldest is dropped, never the newest.
    ChainFixture f(1);
    for (int i = 0; i < 500; ++i) f.Push({0, 0, 1.0 + i});
    f.p.ApplyParamChanges();
    EXPECT_EQ(f.p.ToolAt(0)->values[0], 500.0);
    f.Push({0, 1, -7.0});  // about to be lapped
    for (int i = 0; i < 500; ++i) f.Push({0, i % 2, 1.0 + i});
    f.p.ApplyParamChanges();
    EXPECT_EQ(f.p.ToolAt(0)->values[0], 499.0) << "the last record for index 0";
    EXPECT_EQ(f.p.ToolAt(0)->values[1], 500.0) << "the last record for index 1";
}

// One edit followed by a burst longer than the ring (a colour drag sends three records a motion):
// the edit is applied, as its panel shows it.
TEST(ParamChanges, ABurstNeverLosesAnEdit) {
    ChainFixture f(1);
    f.Push({0, 1, 0.25});
    for (int i = 0; i < 600; ++i) f.Push({0, 0, 1.0 + i});
    f.p.ApplyParamChanges();
    EXPECT_EQ(f.p.ToolAt(0)->values[1], 0.25);
    EXPECT_EQ(f.p.ToolAt(0)->values[0], 600.0);
}

namespace {
Change IORecord(int32_t tool, int32_t param, double value, ToolId id, bool unlessLinked = false) {
    Change c{tool, param, value};
    c.toolId = id;
    c.unlessLinked = unlessLinked;
    return c;
}
}  // namespace

// The I/O tools take records as the chain's tools do: a value for the tool there now, none for a tool
// of another kind put in its place, a linked value left to the link, the pixel aspect with the
// geometry bit; what the editor reads is published from the start and after every applied record.
TEST(ParamChanges, IOToolRecordsReachTheirToolAndThePublishedState) {
    ChainFixture f(1);
    EXPECT_EQ(f.p.IOState(Pipeline::kInputTool).toolId, ToolId('vidi'));
    EXPECT_EQ(f.p.IOState(Pipeline::kOutputTool).toolId, ToolId('vido'));
    EXPECT_EQ(f.p.IOState(Pipeline::kPreviewTool).toolId, ToolId('vidp'));

    f.Push(IORecord(Pipeline::kInputTool, 0, 1.8, 'vidi'));
    f.Push(IORecord(Pipeline::kInputTool, Pipeline::kSetPixelAspect, 1.42, 'vidi'));
    // The output follows the input's gamma through the default links: a linked store keeps its own.
    // The roll-off is the output's own once link-all and its link are switched off, in that order.
    const double ownGamma = f.p.OutputTool()->values[7];
    f.Push(IORecord(Pipeline::kOutputTool, 7, 3.3, 'vido', true));
    f.Push(IORecord(Pipeline::kOutputTool, 0, 0.0, 'vido'));
    f.Push(IORecord(Pipeline::kOutputTool, 5, 0.0, 'vido'));
    f.Push(IORecord(Pipeline::kOutputTool, 12, 0.25, 'vido', true));
    f.p.TestAndClearChange(Pipeline::kChangeGeometry, true);
    f.p.ApplyParamChanges();
    EXPECT_EQ(f.p.InputTool()->values[0], 1.8);
    EXPECT_EQ(f.p.StoredPixelAspect(), 1.42);
    EXPECT_TRUE(f.p.TestAndClearChange(Pipeline::kChangeGeometry, true));
    EXPECT_EQ(f.p.OutputTool()->values[7], ownGamma) << "a value the link takes from upstream";
    EXPECT_EQ(f.p.OutputTool()->values[12], 0.25) << "a value of the output's own";
    EXPECT_EQ(f.p.IOState(Pipeline::kInputTool).values[0], 1.8);
    EXPECT_EQ(f.p.IOState(Pipeline::kOutputTool).values[12], 0.25);

    // Queued for the Video input, applied after a Cineon input took its place: dropped. Queued
    // before a chain is cleared: kept by the I/O tool.
    f.Push(IORecord(Pipeline::kInputTool, 0, 0.9, 'vidi'));
    f.p.CreateInputTool('cini');
    const double cineon = f.p.InputTool()->values[0];
    f.p.ApplyParamChanges();
    EXPECT_EQ(f.p.InputTool()->values[0], cineon);
    EXPECT_EQ(f.p.IOState(Pipeline::kInputTool).toolId, ToolId('cini'));
    f.Push(IORecord(Pipeline::kInputTool, 0, cineon / 2, 'cini'));
    f.p.ClearTools();
    EXPECT_EQ(f.p.InputTool()->values[0], cineon / 2);
}

// Hand-overs are installed in order: every record reaches what it was pushed for (the old chain, the new chain, the old input, the new input), also one a reader took
// before the install; the editor sees a handed I/O tool from the moment it is handed over.
TEST(ParamChanges, HandoversInstallInOrderAndEachRecordReachesWhatItWasPushedFor) {
    ChainFixture f(2);
    const double lggn = f.p.ToolAt(0)->values[0];
    const double vidi = f.p.InputTool()->values[0];

    f.Push({1, 0, 0.7});  // the old chain's second tool
    Pipeline::Handover chain;
    chain.hasChain = true;
    for (int i = 0; i < 2; ++i) chain.tools.emplace_back(CreateTool('lggn'));
    f.p.HandOver(std::move(chain));
    f.Push({0, 0, 0.4});  // the new chain's first tool
    f.p.DropChainRecords();  // a reader that went past the hand-over

    f.Push(IORecord(Pipeline::kInputTool, 0, 1.8, 'vidi'));  // the input there now
    Pipeline::Handover input;
    input.io[0] = Pipeline::MakeIOTool('vidi');
    f.p.HandOver(std::move(input));
    EXPECT_EQ(f.p.IOState(Pipeline::kInputTool).values[0], vidi) << "the handed tool is not the one shown";
    f.Push(IORecord(Pipeline::kInputTool, 0, 2.2, 'vidi'));  // the handed input
    f.p.NoteIOValue(Pipeline::kInputTool, 'vidi', 0, 2.2);
    f.p.DropChainRecords();  // applies to the old input and publishes it
    EXPECT_EQ(f.p.IOState(Pipeline::kInputTool).values[0], 2.2) << "the old tool's state replaced the handed one's";
    EXPECT_EQ(f.p.ToolCount(), 2);

    f.p.TestAndClearChange(Pipeline::kChangeGeometry, true);
    EXPECT_TRUE(f.p.InstallHandovers());
    f.p.ApplyParamChanges();  // the next render
    EXPECT_TRUE(f.p.TestAndClearChange(Pipeline::kChangeGeometry, true));
    ASSERT_EQ(f.p.ToolCount(), 2);
    EXPECT_EQ(f.p.ToolAt(0)->values[0], 0.4);
    EXPECT_EQ(f.p.ToolAt(1)->values[0], lggn) << "the old chain's record reached the new chain";
    EXPECT_EQ(f.p.InputTool()->values[0], 2.2);
    EXPECT_EQ(f.p.IOState(Pipeline::kInputTool).values[0], 2.2);
}
