// The shape tools on the card against their processor renders, over one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/tools/chab_ChromaticAberration.h"
#include "core/tools/curv_CustomCurve.h"
#include "core/tools/flip_Flip.h"
#include "core/tools/grad_Gradient.h"
#include "core/tools/grex_GradExposure.h"
#include "core/tools/hrcv_HighlightRecovery.h"
#include "core/tools/shfl_ShadowFill.h"
#include "core/tools/spex_SpotExposure.h"
#include "core/tools/ssfl_SpotShadowFill.h"
#include "core/tools/vign_Vignette.h"
#include "support/GpuCompare.h"
#include "support/ProgramRecorder.h"

namespace {

void Picture(FloatBufferRGBA& img, int w, int h) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Row(y)[x] = {0.02f * static_cast<float>(x) + 0.1f, 0.03f * static_cast<float>(y) + 0.2f,
                             1.2f - 0.01f * static_cast<float>(x + y), 1.0f};
}

template <class Tool>
std::unique_ptr<PipelineScope::ToolBase> Made(std::vector<double> values) {
    auto tool = std::make_unique<Tool>();
    tool->values = std::move(values);
    return tool;
}

std::vector<double> CurveValues(double gamma) {
    return {0.3,  0.1, -0.2, 0.2,  0.0, 0.02, 0, 0, -0.03,  // master
            -0.4, 0.2, 0,    0,    0,   0,    0.05, 0, 0,   // red
            0,    0,   0.5,  -0.3, 0,   0,    0, 0, 0,      // green
            0.8,  0,   0,    0,    0.04, 0,   0, -0.1, 0,   // blue
            gamma};
}

// What of a program the card's native limits bound: its instructions, its texture reads and its
// literal operands (each may take a constant slot of its own).
struct ProgramCounts {
    int instructions = 0, textureReads = 0, literals = 0;
};

ProgramCounts Count(const std::string& program) {
    ProgramCounts counts;
    std::istringstream lines(program);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.back() != ';') continue;
        if (line.rfind("TEMP", 0) == 0 || line.rfind("ATTRIB", 0) == 0 || line.rfind("PARAM", 0) == 0) continue;
        ++counts.instructions;
        if (line.rfind("TEX", 0) == 0 || line.rfind("TXP", 0) == 0) ++counts.textureReads;
        bool inBraces = false, operandStart = false;
        for (const char c : line) {
            if (c == '{') {
                inBraces = true;
                ++counts.literals;
            } else if (c == '}') {
                inBraces = false;
            } else if (c == ',') {
                operandStart = true;
                continue;
            } else if (operandStart && !inBraces && c != ' ') {
                if ((c >= '0' && c <= '9') || c == '-' || c == '.') ++counts.literals;
                operandStart = false;
            }
        }
    }
    return counts;
}

// Blue rises to the right and up, green falls to the right: the minimum over a window is the value
// at one of its corners, kept inside the frame, so every tap and border of the window counts.
void Highlights(FloatBufferRGBA& img, int w, int h) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Row(y)[x] = {0.5f + 0.002f * static_cast<float>(x), 1.05f - 0.0005f * static_cast<float>(x) +
                                 0.0003f * static_cast<float>(y),
                             0.96f + 0.0004f * static_cast<float>(x + 2 * y), 1.0f};
}

}  // namespace

// Every value moved off its neutral setting, the pixel aspect and the vertical flip too. The weights
// are the same maths on both sides; 1e-3 leaves room for the card's power and reciprocal square root.
TEST(ShapeToolsGpu, CardAgreesWithTheProcessor) {
    GpuHarness::PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA picture;
    Picture(picture, 40, 28);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<PipelineScope::ToolBase>()> make;
    };
    const Case cases[] = {
        {"vign", [] { return Made<Algorithm::Vignette>({10, -15, 0.6, 0.5, 0.3, 80, 0.5, 0.3, 0.6, 1.4}); }},
        {"grad", [] { return Made<Algorithm::Gradient>({-30, -20, 25, 30, 0.7, 70, -0.5, 1.5, 0.6, 0.3}); }},
        {"spex", [] { return Made<Algorithm::SpotExposure>({1.0, -10, 12, 0.5, 0.4, 0.4, 90, 1.2, 0.8, 1.0}); }},
        {"grex", [] { return Made<Algorithm::GradExposure>({-1.0, -30, -20, 25, 30, 0.3, 60, 1.2, 0.8, 1.0}); }},
        {"curv", [] { return Made<Algorithm::CustomCurve>(CurveValues(2.2)); }},
        // Gamma 0 is no gamma space on both sides (the card once printed its reciprocal as "inf").
        {"curv gamma 0", [] { return Made<Algorithm::CustomCurve>(CurveValues(0.0)); }},
        // Resampled bilinearly at the same positions: only float rounding of the fractions differs.
        {"chab", [] { return Made<Algorithm::ChromaticAberration>({40, -25, 60}); }},
        {"flip", [] { return Made<Algorithm::Flip>({}); }},
        {"shfl", [] { return Made<Algorithm::ShadowFill>({40, 1.0, 0.7, 0.4}); }},
        {"ssfl", [] { return Made<Algorithm::SpotShadowFill>({60, 10, -15, 0.5, 0.4, 0.4, 80, 1.0, 0.7, 0.4}); }},
    };
    for (const double aspect : {1.0, 1.5})
        for (const int flipped : {0, 1})
            for (const Case& c : cases) {
                card.pipeline.SetPixelAspect(aspect);
                card.pipeline.rowsAscending = flipped;
                const auto tool = c.make();
                GpuHarness::ChannelDifference diff;
                ASSERT_TRUE(GpuHarness::CompareRenders(card.pipeline, {tool.get()}, picture, diff)) << c.name;
                // Colour only: the processor's kernels scale alpha by the tools' fourth gain, 0.
                EXPECT_LT(std::max({diff.channel[0], diff.channel[1], diff.channel[2]}), 1e-3f) << c.name << " aspect " << aspect << " flipped " << flipped << ": " << diff;
            }
}

// The card table is made again only when the curves change: a second build with the same values
// leaves a marked entry alone, a changed value rewrites it.
TEST(ShapeToolsGpu, CurveTableIsRebuiltOnlyWhenTheCurveChanges) {
    GpuHarness::PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA picture, out;
    Picture(picture, 8, 8);
    Algorithm::ShadowFill fill;
    fill.values.assign({40, 1.0, 0.7, 0.4});
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&fill}, picture, out));
    ASSERT_TRUE(fill.curveCache.cardTable && fill.curveCache.cardTableCurrent);
    const float* table = fill.curveCache.cardTable.get();
    fill.curveCache.cardTable[4 * 1000] = -7.0f;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&fill}, picture, out));
    EXPECT_EQ(fill.curveCache.cardTable.get(), table);
    EXPECT_EQ(fill.curveCache.cardTable[4 * 1000], -7.0f);
    fill.values[0] = 50;
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&fill}, picture, out));
    EXPECT_EQ(fill.curveCache.cardTable.get(), table);
    EXPECT_NE(fill.curveCache.cardTable[4 * 1000], -7.0f);
}

// Without a round highlight recovery leaves the picture: the card once put out the highlight
// weight instead. With rounds the passes load and draw, and the picture gets brighter only where
// it is above 0.95.
TEST(ShapeToolsGpu, HighlightRecoveryWithoutRoundsLeavesThePicture) {
    GpuHarness::PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA picture, out;
    Picture(picture, 24, 16);
    for (const double rounds : {0.0, -3.0}) {
        Algorithm::HighlightRecovery recovery;
        recovery.values.assign({80, 2, rounds});
        ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&recovery}, picture, out));
        EXPECT_LT(GpuHarness::Difference(out, picture).Max(), 1e-6f) << rounds;
    }
    Algorithm::HighlightRecovery recovery;
    recovery.values.assign({80, 2, 3});
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&recovery}, picture, out));
    for (int c = 0; c < 3; ++c)  // every channel below 0.9 around it: unchanged
        EXPECT_FLOAT_EQ((&out.Row(15)[23].r)[c], (&picture.Row(15)[23].r)[c]) << c;
    EXPECT_GT(out.Row(0)[0].b, picture.Row(0)[0].b);  // blue 1.2, above 0.95 all around
}

// The largest filter size once unrolled (2d + 1)^2 taps into one program, more literals than the
// card holds: Mesa aborted the host at 48 and crashed at 64. Each pass now stays within the limits
// the card reports, with its own limits and with a tight instruction limit that splits each axis
// into several passes, and the frame is the processor's.
TEST(ShapeToolsGpu, HighlightRecoveryAtTheLargestSizeFitsTheCardAndMatchesTheProcessor) {
    GpuHarness::PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA picture;
    Highlights(picture, 150, 110);
    LowLevelShader& builder = *card.pipeline.ProgramBuilder();
    for (const int32_t aluLimit : {0, 300}) {
        SCOPED_TRACE(aluLimit);
        builder.SetNativeLimit(aluLimit);
        // Programs the card keeps compiled from the last round would not reach the recorder.
        card.pipeline.GraphicsContext()->ReleaseResources();
        Algorithm::HighlightRecovery recovery;
        recovery.values.assign({80, Algorithm::HighlightRecovery::kMaxFilterSize, 2});
        GpuHarness::ProgramRecorder recorder;
        ASSERT_TRUE(recorder.Recording());
        GpuHarness::ChannelDifference difference;
        ASSERT_TRUE(GpuHarness::CompareRenders(card.pipeline, {&recovery}, picture, difference));
        // Colour only: the processor's alpha carries the recovery's weight, a fault of its own.
        for (int c = 0; c < 3; ++c) EXPECT_LT(difference.channel[c], 1e-3f) << difference;

        const LowLevelShader::NativeLimits& limits = builder.Limits();
        ASSERT_GT(builder.NativeLimit(), 0);
        ASSERT_GT(limits.parameters, 0);
        for (const std::string& program : recorder.programs) {
            const ProgramCounts counts = Count(program);
            EXPECT_LE(2 * counts.instructions, builder.NativeLimit()) << program;
            EXPECT_LE(counts.textureReads, limits.texInstructions) << program;
            EXPECT_LE(counts.literals, limits.parameters) << program;
        }
        // A row and a column minimum at least, more when the limit splits them; the card compiles
        // each text once, so the second round's programs are not compiled again.
        EXPECT_GE(recorder.programs.size(), aluLimit ? 10u : 6u);
    }
    builder.SetNativeLimit(0);

    // The recovered light is really there: the top right is brightened in blue.
    FloatBufferRGBA out;
    Algorithm::HighlightRecovery recovery;
    recovery.values.assign({80, Algorithm::HighlightRecovery::kMaxFilterSize, 2});
    ASSERT_TRUE(GpuHarness::RenderOnCard(card.pipeline, {&recovery}, picture, out));
    EXPECT_GT(out.Row(109)[149].b, picture.Row(109)[149].b + 0.01f);
}
