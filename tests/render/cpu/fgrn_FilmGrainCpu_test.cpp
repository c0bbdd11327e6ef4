// FilmGrain's processor renders: seeded, repeatable grain, the same in bands as whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/tools/ToolCatalogue.h"
#include "core/tools/fgrn_FilmGrain.h"
#include "support/FloatImageFixture.h"
#include "support/FloatImages.h"
#include "WholeImageHarness.h"

namespace {

constexpr int kW = 23, kH = 19;

// Colour grain, 40 percent, mild suppression, softness 0, 50 and 100 percent, a warm colour.
std::unique_ptr<PipelineScope::ToolBase> Grain(double amount = 40.0, double colourMode = 1.0) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool('fgrn'));
    tool->values = {colourMode, amount, 30.0, 0.1, 40.0, 0.9, 0.0, 50.0, 100.0, 1.0, 0.8, 0.6, 0.0};
    return tool;
}

void Picture(FloatBufferRGBA& img) {
    Fixture::Make(img, kW, kH, [](int x, int y) {
        const float v = 0.02f + 0.04f * static_cast<float>((x + 2 * y) % 25);
        return FloatPixelRGBA{v, 0.8f * v, 1.2f * v, 0.75f};
    });
}

}  // namespace

// The same seed gives the same grain on any thread count; another seed other grain.
TEST(FilmGrainCpu, SeededGrainRepeatsOnAnyThreadCount) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, first, again, other;
    Picture(picture);
    auto tool = Grain();
    {
        TestImages::ThreadCountScope one(1);
        h.RenderWhole(*tool, picture, first);
    }
    {
        TestImages::ThreadCountScope many(7);
        h.RenderWhole(*tool, picture, again);
    }
    EXPECT_TRUE(Fixture::SameBytes(first, again));
    EXPECT_GT(WholeImage::MaxDifference(first, picture), 0.01f) << "grain is visible";
    h.pipeline.noiseSeed = 43;
    h.RenderWhole(*tool, picture, other);
    EXPECT_GT(WholeImage::MaxDifference(first, other), 0.01f);
}

// No amount (or no grain colour) leaves red, green and blue exactly; the grain still reaches alpha,
// whose weight is always 1.
TEST(FilmGrainCpu, NoAmountLeavesTheColours) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, out;
    Picture(picture);
    auto none = Grain(0.0);
    auto uncoloured = Grain(40.0);
    uncoloured->values[9] = uncoloured->values[10] = uncoloured->values[11] = 0.0;
    for (auto* tool : {none.get(), uncoloured.get()}) {
        h.RenderWhole(*tool, picture, out);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const FloatPixelRGBA &p = picture.Row(y)[x], &q = out.Row(y)[x];
                ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b) << x << ", " << y;
            }
    }
}

// Colour mode off: one grain value for all channels, so a grey picture with a grey grain colour and
// one softness stays grey.
TEST(FilmGrainCpu, OneValueGrainKeepsGreyGrey) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, out;
    Fixture::Make(picture, kW, kH, [](int x, int) { return FloatPixelRGBA{0.3f + 0.01f * x, 0.3f + 0.01f * x, 0.3f + 0.01f * x, 1.0f}; });
    auto tool = Grain(60.0, 0.0);
    tool->values[6] = tool->values[7] = tool->values[8] = 50.0;
    tool->values[9] = tool->values[10] = tool->values[11] = 1.0;
    h.RenderWhole(*tool, picture, out);
    EXPECT_GT(WholeImage::MaxDifference(picture, out), 0.01f);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const FloatPixelRGBA& q = out.Row(y)[x];
            ASSERT_TRUE(q.r == q.g && q.g == q.b) << x << ", " << y;
        }
}

// A frame small enough to need no reduction: the bands' grain is the whole render's, bit for bit,
// whichever band a pixel falls in.
TEST(FilmGrainCpu, BandsEqualTheWholeRenderWithoutReduction) {
    WholeImage::Harness h(64);  // bands of two rows
    FloatBufferRGBA picture, whole, banded;
    Picture(picture);
    auto tool = Grain();
    h.RenderWhole(*tool, picture, whole);
    h.RenderTiled(*tool, picture, banded);
    EXPECT_TRUE(Fixture::SameBytes(whole, banded));
    EXPECT_EQ(static_cast<Algorithm::FilmGrain&>(*tool).tileContext, nullptr) << "the pass context lives for one pass";
}

// A frame wider than 2048 is reduced by 2 for the noise; every band, the odd last one included,
// gets its part of it scaled back up.
TEST(FilmGrainCpu, EveryBandOfAReducedFrameGetsGrain) {
    WholeImage::Harness h(2050 * 3);  // bands of 2 rows
    FloatBufferRGBA picture, banded;
    Fixture::Make(picture, 2050, 9, [](int x, int y) {
        const float v = 0.1f + 0.0002f * static_cast<float>(x) + 0.05f * static_cast<float>(y);
        return FloatPixelRGBA{v, v, v, 1.0f};
    });
    auto tool = Grain(80.0);
    h.RenderTiled(*tool, picture, banded);
    for (int y = 0; y < 9; ++y) {
        int changed = 0;
        for (int x = 0; x < 2050; ++x) changed += banded.Row(y)[x].g != picture.Row(y)[x].g;
        EXPECT_GT(changed, 1900) << "row " << y;
    }
}

// Grain and diffusion read the picture as it was before their blur: the loaded frame when they come
// first, the previous tool's buffer after another tool. Both give the same bytes (the exposure of
// one stop before them is exact).
TEST(FilmGrainCpu, GrainAndDiffusionReadTheSamePictureFirstOrAfterATool) {
    FloatBufferRGBA picture, doubled;
    Picture(picture);
    Fixture::Make(doubled, kW, kH, [&](int x, int y) {
        FloatPixelRGBA p = picture.Row(y)[x];
        p.r *= 2.0f, p.g *= 2.0f, p.b *= 2.0f;
        return p;
    });
    std::unique_ptr<PipelineScope::ToolBase> exposure(CreateTool('expo'));
    exposure->values[0] = 1.0;
    std::unique_ptr<PipelineScope::ToolBase> diffusion(CreateTool('diff'));
    diffusion->values = {10, 3, 50, 20, 0.5, 0.5, 1, 0.9, 0.8};
    WholeImage::Harness h(1 << 21);
    std::unique_ptr<PipelineScope::ToolBase> tools[] = {Grain(), std::move(diffusion)};
    for (auto& owned : tools) {
        FloatBufferRGBA first, after;
        h.RenderWhole(*owned, doubled, first);
        CpuContext context;
        ASSERT_TRUE(context.fullImage.AllocatePixels(kW, kH, true));
        for (int y = 0; y < kH; ++y) std::copy_n(picture.Row(y), kW, context.fullImage.Row(y));
        context.BeginFrame(false);
        exposure->RenderCpu(h.pipeline, context);
        owned->RenderCpu(h.pipeline, context);
        const FloatBufferRGBA& out = *context.CurrentImage();
        ASSERT_TRUE(after.AllocatePixels(kW, kH, false));
        for (int y = 0; y < kH; ++y) std::copy_n(out.Row(y), kW, after.Row(y));
        EXPECT_TRUE(Fixture::SameBytes(first, after)) << (owned == tools[0] ? "grain" : "diffusion");
        EXPECT_TRUE(TestImages::SameBits(context.fullImage, picture)) << "the loaded frame is never written";
    }
}
