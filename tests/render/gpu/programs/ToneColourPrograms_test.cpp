// The input/output, tone and colour tools on the card: every program loads on Mesa and renders what
// the tool's processor render gives, over a real photograph, at defaults and at chosen values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CardToolTable.h"
#include "tests/support/GpuCompare.h"
#include "tests/support/PhotoOnCard.h"

namespace {

using GpuHarness::ChannelDifference;

constexpr double kTolerance = 1e-3;

struct Case {
    const char* id;
    std::vector<std::pair<int, double>> values;  // index, value over the defaults
    bool alpha = false;                          // both renders define alpha
    int shown = -1;                              // the shown-parameter index
    // The renders differ by design at these values (see below): the program must still load and draw.
    bool byDesign = false;
    // The picture's values are raised to this first: the log encodings give -inf at 0 on the
    // processor and a large finite value on the card.
    float floor = 0.0f;
};

std::unique_ptr<PipelineScope::ToolBase> Make(const Case& c) { return CardTools::Make(c.id, c.values, c.shown); }

std::string Name(const Case& c) {
    std::string name = c.id;
    for (const auto& [index, value] : c.values) name += " [" + std::to_string(index) + "]=" + std::to_string(value);
    if (c.shown >= 0) name += " shown " + std::to_string(c.shown);
    return name;
}

// Defaults first (no values), then values that reach each branch of the program.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Input and output tools.
        {"vidi", {}},
        {"vidi", {{0, 2.2}, {3, 0.5}, {4, 0.2}, {5, 0.4}, {6, 0.7}, {7, 0.3}, {8, 0.5}, {10, 0.2}, {11, 0.17}, {12, 0.25}}},
        {"vidi", {{1, 1.0}, {2, 1.0}}},
        {"vido", {}},
        {"vido", {{7, 2.2}, {10, 0.5}, {11, 0.2}, {12, 0.4}, {13, 0.2}, {14, 0.15}, {15, 0.005}}},
        {"vido", {{8, 1.0}, {9, 1.0}}},
        {"vidp", {}},
        {"vidp", {{7, 1.8}, {9, 1.0}}},
        {"pani", {}},
        {"pani", {{0, 1.0}, {1, -0.5}}},
        {"pano", {}},
        {"cini", {}},
        {"cini", {{0, 0.5}, {1, 0.7}, {2, 0.6}, {3, 445.0}, {4, 0.2}, {5, 0.5}}},
        {"cino", {}, false, -1, false, 1e-3f},
        {"cino", {{4, 0.5}, {5, 0.7}, {6, 0.6}, {7, 445.0}, {8, 0.2}}, false, -1, false, 1e-3f},
        {"inga", {}},
        {"inga", {{0, 1.8}}},
        {"inga", {{1, 1.0}}},
        {"ouga", {}},
        {"ouga", {{0, 1.8}}},
        {"ouga", {{1, 1.0}}},
        // Exposure, tone and contrast.
        {"expo", {}},
        {"expo", {{0, 1.5}}},
        {"cont", {}},
        {"cont", {{0, 0.6}, {1, 0.3}, {2, 0.5}}},
        {"cont", {{0, -0.5}, {1, 0.18}}},
        {"cont", {{0, 0.0}, {2, -1.0}}},
        {"ccon", {}},
        {"ccon", {{0, 0.25}, {1, 0.3}, {2, 1.4}, {3, 0.8}, {4, 1.1}}},
        {"lift", {}},
        {"lift", {{0, 2.5}, {1, 0.2}, {2, 1.05}, {3, 0.97}, {4, 1.1}}},
        {"shol", {}},
        {"shol", {{0, 0.4}, {1, 0.9}, {2, 70.0}}},
        {"lggn", {}},
        {"lggn", {{0, 2.2}, {1, 60.0}, {2, 0.3}, {3, 1.1}, {4, 0.95}, {5, 1.05}, {6, 1.3}, {7, 0.8}, {8, 1.0},
                  {9, 1.2}, {10, 0.9}, {11, 1.1}}},
        {"lggn", {{6, 0.7}, {9, 1.3}}},
        {"oggn", {}},
        {"oggn", {{0, 1.6}, {1, 80.0}, {3, 1.05}, {4, 0.97}, {5, 1.02}, {6, 1.2}, {10, 1.15}}},
        {"cdl1", {}},
        {"cdl1", {{0, 1.5}, {1, 75.0}, {2, -0.3}, {3, 1.2}, {4, 0.9}, {5, 1.0}, {9, 1.1}, {10, 0.95}, {11, 1.0}}},
        // Offsets: the card gives slope x + offset, the processor (slope + offset) x + offset.
        {"cdl1", {{3, 1.2}, {6, 0.02}, {7, -0.01}, {9, 1.1}}, false, -1, true},
        {"lgg2", {}},
        {"lgg2", {{0, 1.8}, {1, 70.0}, {2, 0.2}, {3, 1.05}, {6, 1.6}, {7, 0.6}, {8, 1.0}, {9, 1.1}}},
        {"dens", {}},
        {"dens", {{0, 0.8}, {1, -0.4}}},
        {"3stp", {}},
        {"3stp", {{0, 4.0}, {1, 0.3}}},
        {"3stp", {{0, -3.0}}},
        {"fill", {}},
        // The fill light has no processor render: the processor leaves the picture as it is.
        {"fill", {{0, 0.4}, {1, 1.2}, {2, 1.0}, {3, 0.8}, {4, 0.6}}, false, -1, true},
        // Colour.
        {"fltr", {}},
        {"fltr", {{0, 1.2}, {1, 0.9}, {2, 0.7}, {3, 0.4}}},
        {"wmcl", {}},
        {"wmcl", {{0, 0.5}, {1, -0.3}, {2, 0.2}}},
        {"satu", {}},
        {"satu", {{0, 160.0}, {1, 0.3}}},
        {"satu", {{0, 0.0}}},
        {"2stp", {}},
        {"2stp", {{0, 30.0}, {1, 0.5}}},
        {"blby", {}},
        {"blby", {{0, 40.0}, {1, -0.3}}},
        {"nbby", {}},
        {"nbby", {{0, 40.0}, {1, -0.3}}},
        {"crev", {}},
        {"crev", {{0, 65.0}, {1, 0.2}}},
        {"mono", {}},
        {"mono", {{0, 0.5}, {1, 0.3}, {2, 0.4}}},
        {"flex", {}},
        {"flex", {{0, -2.0}, {1, 0.3}, {2, 1.0}, {3, 0.5}, {4, 0.2}}},
        {"pola", {}},
        {"pola", {{0, 30.0}, {1, 60.0}, {2, 0.2}}},
        {"ascs", {}},
        {"ascs", {{0, 1.4}}},
        {"huer", {}},
        {"huer", {{0, 75.0}}},
        {"huer", {{0, 360.0}}},
        {"3wcc", {}},
        {"3wcc", {{0, 0.3}, {1, 0.45}, {2, 0.6}, {3, 80.0}, {4, 1.2}, {5, 0.9}, {6, 1.1}, {7, 0.95}, {8, 1.05},
                  {9, 1.0}, {10, 0.9}, {11, 1.0}, {12, 1.2}}},
        {"3wcc", {{1, 0.4}, {13, 1.0}}, false, 1},
        {"3wcc", {{2, 0.3}, {13, 1.0}}, false, 2},
        {"3wcc", {{0, 0.35}, {13, 1.0}}, false, 0},
        {"dsat", {}},
        {"dsat", {{0, 40.0}, {1, 130.0}, {2, 70.0}, {3, 0.3}, {4, 0.45}, {5, 0.6}, {6, 0.25}}},
        {"dsat", {{4, 0.4}, {10, 1.0}}, false, 4},
        {"dsat", {{5, 0.3}, {10, 1.0}}, false, 5},
    };
    return cases;
}

class ToneColourPrograms : public GpuHarness::PhotoOnCard {};

TEST_F(ToneColourPrograms, CardRenderEqualsProcessorRender) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(Name(c));
        const std::unique_ptr<PipelineScope::ToolBase> tool = Make(c);
        ASSERT_TRUE(tool);
        // The processor and card renders must see the same shown index (the hooks reset it).
        const std::unique_ptr<PipelineScope::ToolBase> twin = Make(c);
        FloatBufferRGBA picture, onProcessor, onCard;
        ASSERT_TRUE(picture.AllocatePixels(photo_.width, photo_.height, false));
        for (int y = 0; y < photo_.height; ++y)
            for (int x = 0; x < photo_.width; ++x) {
                const FloatPixelRGBA& p = photo_.Row(y)[x];
                picture.Row(y)[x] = {std::max(p.r, c.floor), std::max(p.g, c.floor), std::max(p.b, c.floor), p.a};
            }
        ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, {tool.get()}, picture, onProcessor));
        ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, {twin.get()}, picture, onCard));
        if (c.byDesign) continue;
        const ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
        for (int ch = 0; ch < (c.alpha ? 4 : 3); ++ch) EXPECT_LE(d.channel[ch], kTolerance) << d;
    }
}

}  // namespace

namespace {

// Records the open program's count after the tool before it.
struct CountProbe : PipelineScope::ToolBase {
    std::vector<int32_t>* counts;
    explicit CountProbe(std::vector<int32_t>* c) : ToolBase('test', 1, 0), counts(c) {}
    ToolBase* Clone() const override { return nullptr; }
    void BuildGpuProgram(Pipeline& p) override { counts->push_back(p.ProgramBuilder()->InstructionCount()); }
    void RenderCpu(Pipeline&, CpuContext&) override {}
};

}  // namespace

// Every hook reserves what it writes (the pending operation included), so a small instruction
// limit splits the chain into passes that each stay under it, and the result does not change.
TEST_F(ToneColourPrograms, ASmallInstructionLimitSplitsPassesBeforeAToolNeverInsideIt) {
    const std::vector<Case> chain = {
        {"satu", {{0, 140.0}}},
        {"lggn", {{0, 2.2}, {1, 60.0}, {2, 0.3}, {3, 1.1}, {6, 1.3}, {7, 0.8}, {9, 1.2}}},
        {"cdl1", {{0, 1.5}, {1, 75.0}, {3, 1.2}, {9, 1.1}}},
        {"oggn", {{0, 1.6}, {1, 80.0}, {3, 1.05}, {6, 1.2}, {10, 1.15}}},
        {"wmcl", {{0, 0.3}}},
        {"3wcc", {{3, 80.0}, {4, 1.2}, {12, 1.1}}},
        {"dsat", {{0, 40.0}, {1, 130.0}}},
        {"lift", {{0, 2.5}, {2, 1.05}}},
        {"shol", {{0, 0.4}, {1, 0.9}, {2, 70.0}}},
    };
    std::vector<std::unique_ptr<PipelineScope::ToolBase>> cpu, card;
    std::vector<int32_t> counts;
    GpuHarness::ToolChain cpuChain, cardChain;
    for (const Case& c : chain) {
        cpu.push_back(Make(c));
        card.push_back(Make(c));
        cpuChain.push_back(cpu.back().get());
        cardChain.push_back(card.back().get());
        card.push_back(std::make_unique<CountProbe>(&counts));
        cardChain.push_back(card.back().get());
    }
    FloatBufferRGBA onProcessor, onCard;
    ASSERT_TRUE(GpuHarness::RenderOnProcessor(card_.pipeline, cpuChain, photo_, onProcessor));
    constexpr int32_t kLimit = 80;
    card_.pipeline.ProgramBuilder()->SetNativeLimit(kLimit);
    ASSERT_TRUE(GpuHarness::RenderOnCard(card_.pipeline, cardChain, photo_, onCard));
    card_.pipeline.ProgramBuilder()->SetNativeLimit(0);
    ASSERT_EQ(counts.size(), chain.size());
    int passes = 1;
    for (size_t i = 0; i < counts.size(); ++i) {
        EXPECT_LT(counts[i], kLimit - 5) << "after " << chain[i].id;
        if (i > 0 && counts[i] < counts[i - 1]) ++passes;
    }
    EXPECT_GE(passes, 4);
    const ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
    for (int ch = 0; ch < 3; ++ch) EXPECT_LE(d.channel[ch], kTolerance) << d;
}

// Fold-only tools write nothing: their gains and matrices reach the program as one operation.
TEST_F(ToneColourPrograms, FoldOnlyToolsWriteOneOperationAtTheNextFlush) {
    Pipeline& p = card_.pipeline;
    p.ProgramBuilder()->Clear();
    p.pendingLinear.mode = PendingLinearOp::kNone;
    p.BeginProgram(true);
    const std::string opened = p.ProgramBuilder()->Text();
    for (const Case& c : {Case{"expo", {{0, 1.0}}}, Case{"fltr", {{0, 1.2}}}, Case{"wmcl", {{0, 0.5}}}, Case{"2stp", {{0, 30.0}}}})
        Make(c)->BuildGpuProgram(p);
    EXPECT_EQ(p.ProgramBuilder()->Text(), opened);
    EXPECT_EQ(p.pendingLinear.mode, PendingLinearOp::kMatrix);
    Make({"blby", {{0, 50.0}}})->BuildGpuProgram(p);
    const std::string written = p.ProgramBuilder()->Text().substr(opened.size());
    EXPECT_EQ(written.find("MOV t1, t0;\nDPH t1.x"), 0u) << written;
    EXPECT_EQ(p.pendingLinear.mode, PendingLinearOp::kGain) << "the bypass's own trailing gain";
    // A hue of 0 degrees and a saturation factor of 1 write nothing and open nothing.
    p.ProgramBuilder()->Clear();
    p.pendingLinear.mode = PendingLinearOp::kNone;
    Make({"huer", {{0, 0.0}}})->BuildGpuProgram(p);
    Make({"ascs", {{0, 1.0}}})->BuildGpuProgram(p);
    EXPECT_TRUE(p.ProgramBuilder()->Text().empty());
    p.ProgramBuilder()->Clear();
}
