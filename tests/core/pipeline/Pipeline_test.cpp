/*
 * Checks a Pipeline's own state and ownership rules: the values a new one starts with, how it owns
 * and deletes its tool chain and its three I/O tools, when a render-method switch raises the
 * geometry bit, a context rebuild and a hook call, what input the change bits and the pixel aspect
 * accept, and which live Pipeline Instance returns. CountedTool and CountedIO push their tag into
 * a shared Deaths list from their destructors, so the order of that list shows who deleted what,
 * and when.
 */
#include "core/pipeline/Pipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/tools/ToolCatalogue.h"
#include "render/gpu/OGLContext.h"

namespace {

using ToolBase = Pipeline::ToolBase;
using IOBase = Pipeline::IOBase;

// Tools that note their own deletion, to see who deletes what.
struct Deaths {
    // Tags in the order their destructors ran; the tests compare the whole vector, so order
    // matters as well as membership.
    std::vector<int> ids;
};

// A chain tool whose only behaviour is recording its tag on deletion; Clone returns nullptr
// because these tests never clone.
struct CountedTool : ToolBase {
    Deaths& deaths;
    int tag;
    CountedTool(Deaths& d, int t) : ToolBase('expo', 3, 0), deaths(d), tag(t) {}
    ~CountedTool() override { deaths.ids.push_back(tag); }
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline&) override {}
};

// Fills an I/O slot and reports the id 'vidi', which is why a preview slot holding one reads
// 'vidi' below.
struct CountedIO : IOBase {
    Deaths& deaths;
    int tag;
    CountedIO(Deaths& d, int t) : IOBase('vidi', 2), deaths(d), tag(t) {}
    ~CountedIO() override { deaths.ids.push_back(tag); }
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline&) override {}
};

}  // namespace

TEST(Pipeline, StartsWithTheDesignedState) {
    Pipeline p;
    EXPECT_EQ(p.ToolCount(), 0);
    ASSERT_TRUE(p.InputTool() && p.OutputTool() && p.PreviewTool());
    EXPECT_EQ(p.InputTool()->toolId, ToolId('vidi'));
    EXPECT_EQ(p.OutputTool()->toolId, ToolId('vido'));
    EXPECT_EQ(p.PreviewTool()->toolId, ToolId('vidp'));
    EXPECT_TRUE(p.InputTool()->IsAtDefault() && p.OutputTool()->IsAtDefault() && p.PreviewTool()->IsAtDefault());
    EXPECT_EQ(p.lookStrength, 1.0);
    EXPECT_FALSE(p.masterBypass);
    EXPECT_EQ(p.PixelAspect(), 1.0);
    EXPECT_EQ(p.RenderMethod(), 0);
    EXPECT_FALSE(p.RendersOnProcessor());
    EXPECT_FALSE(p.rebuildContexts);
    EXPECT_EQ(p.thumbnailWidth, 80);
    EXPECT_EQ(p.thumbnailHeight, 80);
    EXPECT_EQ(p.noiseSeed, 42);
    EXPECT_EQ(p.sourceGain, 1.0);
    EXPECT_EQ(p.previewScale, 1.0);
    EXPECT_EQ(p.renderScale, 1.0);
    EXPECT_EQ(p.resultScale, 1.0);
    // The change queue holds at most 500 records, and a new Pipeline has none to read.
    EXPECT_EQ(p.ChangeQueue().Capacity(), 500);
    Pipeline::ParamChangeEvent record;
    EXPECT_FALSE(p.ChangeReader().Pop(record));
    // All 32 change bits start clear; passing false only tests them, so nothing is cleared here.
    for (int bit = 0; bit < 32; ++bit) EXPECT_FALSE(p.TestAndClearChange(bit, false)) << bit;
    EXPECT_EQ(p.topLevelMask, nullptr);
    ASSERT_NE(p.GraphicsContext(), nullptr) << "the Pipeline owns its one graphics device";
    EXPECT_EQ(p.GraphicsContext()->Vendor(), OGLContext::kVendorOther);
    EXPECT_EQ(p.displayImage.pixels, nullptr);
}

TEST(Pipeline, ChainAppendsOwnsAndClears) {
    Deaths deaths;
    {
        Pipeline p;
        // Every chain change below runs with renderLock held; it is declared after p, so it is
        // released before the Pipeline's destructor runs.
        CriticalSectionLock lock(p.renderLock);
        auto* a = new CountedTool(deaths, 1);
        auto* b = new CountedTool(deaths, 2);
        p.AppendTool(a);
        p.AppendTool(b);
        EXPECT_EQ(p.ToolCount(), 2);
        EXPECT_EQ(p.ToolAt(0), a);
        EXPECT_EQ(p.ToolAt(1), b);
        // Indices out of range on either side give nullptr.
        EXPECT_EQ(p.ToolAt(-1), nullptr);
        EXPECT_EQ(p.ToolAt(2), nullptr);

        p.ClearTools();
        EXPECT_EQ(p.ToolCount(), 0);
        // ClearTools deletes the tools in chain order: 1, then 2.
        EXPECT_EQ(deaths.ids, (std::vector<int>{1, 2}));

        p.AppendTool(new CountedTool(deaths, 3));
    }
    // Tool 3, appended after the clear, is deleted by the Pipeline's destructor.
    EXPECT_EQ(deaths.ids, (std::vector<int>{1, 2, 3})) << "the Pipeline deletes its chain";
}

TEST(Pipeline, InputOutputAndPreviewToolsAreReplacedNeverRemoved) {
    Deaths deaths;
    {
        Pipeline p;
        CriticalSectionLock lock(p.renderLock);
        IOBase* const firstInput = p.InputTool();

        // A null input is refused and the current input tool stays.
        p.SetInputTool(nullptr);
        EXPECT_EQ(p.InputTool(), firstInput);

        auto* in = new CountedIO(deaths, 10);
        p.SetInputTool(in);
        EXPECT_EQ(p.InputTool(), in);
        p.SetInputTool(in);  // already installed: kept, not deleted
        EXPECT_EQ(p.InputTool(), in);
        EXPECT_TRUE(deaths.ids.empty());
        // Replacing an installed tool deletes the old one, so tag 10 goes now.
        p.SetInputTool(new CountedIO(deaths, 11));
        EXPECT_EQ(deaths.ids, (std::vector<int>{10}));

        p.SetOutputTool(new CountedIO(deaths, 20));
        p.SetPreviewTool(new CountedIO(deaths, 30));
        // As with the input, null leaves tag 30 in place; it reads 'vidi' because CountedIO does.
        p.SetPreviewTool(nullptr);
        EXPECT_EQ(p.PreviewTool()->toolId, ToolId('vidi'));

        // Create* go through the catalogue and keep the current tool for an id it does not know.
        p.CreateOutputTool('cino');
        EXPECT_EQ(p.OutputTool()->toolId, ToolId('cino'));
        // Replacing output 20 with the catalogue's 'cino' deletes tag 20 next.
        EXPECT_EQ(deaths.ids, (std::vector<int>{10, 20}));
        IOBase* const cino = p.OutputTool();
        // Neither the unknown id nor the grading id replaces 'cino', and nothing is deleted.
        p.CreateOutputTool('zzzz');
        p.CreateOutputTool('expo');  // a grading tool is no output tool
        EXPECT_EQ(p.OutputTool(), cino);
        p.CreateInputTool('cini');
        EXPECT_EQ(p.InputTool()->toolId, ToolId('cini'));
        // 'cini' replaces tag 11, so the list reads 10, 20, 11.
        EXPECT_EQ(deaths.ids, (std::vector<int>{10, 20, 11}));
    }
    // Only tag 30, still the preview tool, is left for the destructor to record; the catalogue
    // tools it also deletes record nothing.
    EXPECT_EQ(deaths.ids, (std::vector<int>{10, 20, 11, 30}));
}

TEST(Pipeline, RenderMethodSwitchNotifiesOnlyOnARealChange) {
    Pipeline p;
    std::vector<std::pair<uint32_t, int32_t>> requests;
    p.SetRenderRequestHook([&](uint32_t kind, int32_t flags) { requests.emplace_back(kind, flags); });

    // Asking for the method already set changes nothing, even with the second argument true.
    p.SetRenderMethod(0, true);  // the current method
    EXPECT_FALSE(p.TestAndClearChange(Pipeline::kChangeGeometry, false));
    EXPECT_FALSE(p.rebuildContexts);
    EXPECT_TRUE(requests.empty());

    // A real switch with false sets no geometry bit and no rebuild flag, and calls no hook.
    p.SetRenderMethod(1, false);
    EXPECT_TRUE(p.RendersOnProcessor());
    EXPECT_FALSE(p.TestAndClearChange(Pipeline::kChangeGeometry, false));
    EXPECT_FALSE(p.rebuildContexts);
    EXPECT_TRUE(requests.empty());

    // With true, a real switch raises rebuildContexts and the geometry bit and calls the hook
    // once, with kind 0 and flags 1.
    p.SetRenderMethod(2, true);
    EXPECT_FALSE(p.RendersOnProcessor());
    EXPECT_TRUE(p.rebuildContexts);
    EXPECT_EQ(requests, (std::vector<std::pair<uint32_t, int32_t>>{{0u, 1}}));
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeGeometry, false)) << "testing without clearing keeps it";
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeGeometry, true));
    EXPECT_FALSE(p.TestAndClearChange(Pipeline::kChangeGeometry, true));

    // Without a hook a request goes nowhere.
    Pipeline quiet;
    // With no hook set, the rebuild flag is still raised.
    quiet.SetRenderMethod(1, true);
    EXPECT_TRUE(quiet.rebuildContexts);
}

TEST(Pipeline, ChangeMaskBitsAreIndependent) {
    Pipeline p;
    p.SetChangeBits((1u << Pipeline::kChangeResult) | (1u << Pipeline::kChangeOutputView));
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeResult, true));
    EXPECT_FALSE(p.TestAndClearChange(Pipeline::kChangeInputView, true));
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeOutputView, false));
    // Bit indices outside 0..31 report false.
    EXPECT_FALSE(p.TestAndClearChange(-1, true));
    EXPECT_FALSE(p.TestAndClearChange(32, true));
}

TEST(Pipeline, PixelAspectTakesOnlyPositiveValues) {
    Pipeline p;
    p.SetPixelAspect(2.0);
    // Zero, a negative value and NaN are all ignored, so 2.0 survives.
    for (double bad : {0.0, -1.0, std::nan("")}) p.SetPixelAspect(bad);
    EXPECT_EQ(p.PixelAspect(), 2.0);
    // While a thumbnail pass runs, PixelAspect reads 1.0 whatever is stored; the stored 2.0
    // returns once the flag clears.
    p.thumbnailPass = true;
    EXPECT_EQ(p.PixelAspect(), 1.0);
    p.thumbnailPass = false;
    EXPECT_EQ(p.PixelAspect(), 2.0);
}

TEST(Pipeline, CpuContextIsMadeOnFirstUseAndKept) {
    Pipeline p;
    // Made on the first call; the second call returns the same pointer.
    CpuContext* context = p.GetCpuContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(p.GetCpuContext(), context);
}

TEST(Pipeline, InstanceIsTheFirstLivePipeline) {
    // With no Pipeline alive, Instance throws an int; the catch below shows its value is -1.
    EXPECT_FALSE(Pipeline::Exists());
    EXPECT_THROW(Pipeline::Instance(), int);
    {
        // Made on the heap, so its life ends at the delete below rather than at a scope end.
        auto* engineOwned = new Pipeline;  // as the engine makes it
        EXPECT_EQ(&Pipeline::Instance(), engineOwned);
        {
            // A second live Pipeline does not become the instance.
            Pipeline second;
            EXPECT_EQ(&Pipeline::Instance(), engineOwned) << "nothing replaces the instance while it lives";
        }
        EXPECT_EQ(&Pipeline::Instance(), engineOwned);
        delete engineOwned;
    }
    // After the registered Pipeline is deleted, Instance throws again, so deletion clears the
    // registration.
    try {
        Pipeline::Instance();
        FAIL();
    } catch (int code) {
        EXPECT_EQ(code, -1);
    }
    // The next Pipeline made while none is registered becomes the instance.
    Pipeline next;
    EXPECT_EQ(&Pipeline::Instance(), &next);
}
