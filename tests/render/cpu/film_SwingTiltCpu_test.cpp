// SwingTilt's processor renders: sharp on the focus line, full blur from the points on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/tools/ToolCatalogue.h"
#include "core/tools/film_SwingTilt.h"
#include "support/FloatImageFixture.h"
#include "support/FloatImages.h"
#include "WholeImageHarness.h"

namespace {

constexpr int kW = 24, kH = 40;

// Point 1 at (12, 10), point 2 at (12, 30): the focus line is row 20; 3 passes of up to size 40.
std::unique_ptr<PipelineScope::ToolBase> Tilt(double size = 40.0, double quality = 3.0) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool('film'));
    tool->values = {size, quality, 0.0, -25.0, 0.0, 25.0, 0.0};
    return tool;
}

float RowDifference(const FloatBufferRGBA& a, const FloatBufferRGBA& b, int y) {
    float worst = 0.0f;
    for (int x = 0; x < a.width; ++x)
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::fabs((&a.Row(y)[x].r)[c] - (&b.Row(y)[x].r)[c]));
    return worst;
}

}  // namespace

// Sharp on the focus line; from either point outwards the picture blurred at the full size.
TEST(SwingTiltCpu, SharpOnTheFocusLineFullyBlurredBeyondThePoints) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, out;
    TestImages::FillNoise(picture, kW, kH, 9);
    auto tool = Tilt();
    h.RenderWhole(*tool, picture, out);

    CpuContext reference;
    ASSERT_TRUE(reference.fullImage.AllocatePixels(kW, kH, true));
    for (int y = 0; y < kH; ++y) std::copy_n(picture.Row(y), kW, reference.fullImage.Row(y));
    reference.BeginFrame(false);
    ASSERT_TRUE(reference.RecursiveGaussian(0.4, false, false));
    const FloatBufferRGBA& blurred = *reference.CurrentImage();

    EXPECT_LT(RowDifference(out, picture, 20), 1e-6f);
    for (int y : {0, 5, 10, 30, 35, 39}) EXPECT_LT(RowDifference(out, blurred, y), 1e-5f) << y;
    EXPECT_GT(RowDifference(out, picture, 14), 0.01f) << "between, partly blurred";
}

// Settings that blur nothing give the picture back bit for bit, whole and in bands: coincident
// points (both ramps have no length) and a blur size of 0 or less.
TEST(SwingTiltCpu, NothingToBlurIsTheIdentity) {
    WholeImage::Harness h(96);
    FloatBufferRGBA picture;
    TestImages::FillNoise(picture, kW, kH, 4);
    const std::vector<std::vector<double>> cases = {
        {40.0, 3.0, 10.0, -20.0, 10.0, -20.0, 30.0},  // point 1 on point 2
        {0.0, 3.0, 0.0, -25.0, 0.0, 25.0, 0.0},       // no blur size
        {-5.0, 2.0, 0.0, -25.0, 0.0, 25.0, 0.0},
    };
    for (const auto& values : cases) {
        auto tool = Tilt();
        tool->values = values;
        FloatBufferRGBA whole, banded;
        h.RenderWhole(*tool, picture, whole);
        h.RenderTiled(*tool, picture, banded);
        EXPECT_TRUE(TestImages::SameBits(picture, whole)) << values[0] << ", " << values[2];
        EXPECT_TRUE(TestImages::SameBits(picture, banded)) << values[0] << ", " << values[2];
    }
}

// "Quality:" counts whole passes, at least one; a count no panel offers is held to 32 passes
// rather than blurring the frame without end.
TEST(SwingTiltCpu, QualityIsAWholeNumberOfPasses) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture;
    TestImages::FillNoise(picture, kW, kH, 2);
    const std::vector<std::pair<double, double>> same = {{2.9, 2.0}, {0.0, 1.0}, {-7.0, 1.0}, {1e12, 32.0}};
    for (const auto& [given, passes] : same) {
        FloatBufferRGBA a, b;
        auto tool = Tilt(40.0, given), reference = Tilt(40.0, passes);
        h.RenderWhole(*tool, picture, a);
        h.RenderWhole(*reference, picture, b);
        EXPECT_TRUE(TestImages::SameBits(a, b)) << given;
    }
    FloatBufferRGBA two, three;
    auto a = Tilt(40.0, 2.0), b = Tilt(40.0, 3.0);
    h.RenderWhole(*a, picture, two);
    h.RenderWhole(*b, picture, three);
    EXPECT_FALSE(TestImages::SameBits(two, three));
}

// The panel's preview draws the ramps as the red overlay: unchanged on the focus line, the overlay
// colour from the points on; nothing is blurred.
TEST(SwingTiltCpu, PreviewDrawsTheRampsInRed) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, out;
    Fixture::Make(picture, kW, kH, [](int x, int) { return FloatPixelRGBA{0.3f, 0.5f, 0.02f * x, 1.0f}; });
    auto tool = Tilt();
    tool->thumbnailFlags = 1;
    h.RenderWhole(*tool, picture, out);
    EXPECT_EQ(RowDifference(out, picture, 20), 0.0f);
    for (int y : {0, 10, 30, 39})
        for (int x = 0; x < kW; ++x) {
            const FloatPixelRGBA& p = out.Row(y)[x];
            ASSERT_NEAR(p.r, 0.65f, 1e-6) << x << ", " << y;
            ASSERT_NEAR(p.g, 0.0f, 1e-6);
            ASSERT_NEAR(p.b, 0.0f, 1e-6);
            ASSERT_NEAR(p.a, 0.0f, 1e-6);
        }
}

// Without reduction, beyond the first pass's step (rows 16.7 .. 23.3 around the focus line) every
// band holds the whole render's pixels exactly; within it the band's own sharp pixels come in.
TEST(SwingTiltCpu, BandsEqualTheWholeRenderBeyondTheFirstStep) {
    WholeImage::Harness h(96);  // bands of 4 rows
    FloatBufferRGBA picture, whole, banded;
    TestImages::FillNoise(picture, kW, kH, 6);
    auto tool = Tilt();
    h.RenderWhole(*tool, picture, whole);
    h.RenderTiled(*tool, picture, banded);
    for (int y = 0; y < kH; ++y) {
        if (y > 16 && y < 24) continue;
        EXPECT_EQ(RowDifference(whole, banded, y), 0.0f) << y;
    }
    EXPECT_LT(RowDifference(banded, picture, 20), 1e-6f);
    EXPECT_EQ(static_cast<Algorithm::SwingTilt&>(*tool).tileContext, nullptr);
}

// Rows stored bottom first: the same picture stored the other way up gets its blur on the same
// picture rows (row y of one is row H - 1 - y of the other).
TEST(SwingTiltCpu, BottomFirstRowsMirrorThePoints) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, upside, flipped, plain;
    TestImages::FillNoise(picture, kW, kH, 3);
    TestImages::Fill(upside, kW, kH, [&](int x, int y) { return picture.Row(kH - 1 - y)[x]; });
    auto tool = Tilt();
    tool->values = {40.0, 3.0, -10.0, -30.0, 20.0, 10.0, 40.0};
    h.pipeline.rowsAscending = 1;
    h.RenderWhole(*tool, upside, flipped);
    h.pipeline.rowsAscending = 0;
    h.RenderWhole(*tool, picture, plain);
    float worst = 0.0f;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::fabs(TestImages::Channel(flipped.Row(kH - 1 - y)[x], c) -
                                                  TestImages::Channel(plain.Row(y)[x], c)));
    EXPECT_LT(worst, 1e-5f);
}
