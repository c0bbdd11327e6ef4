// ChromaticAberration's processor renders: channel scales, alpha, and bands equal to the whole.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tools/ToolCatalogue.h"
#include "support/FloatImageFixture.h"
#include "support/FloatImages.h"
#include "WholeImageHarness.h"

namespace {

std::unique_ptr<PipelineScope::ToolBase> Aberration(double r, double g, double b) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool('chab'));
    tool->values = {r, g, b};
    return tool;
}

}  // namespace

// On a ramp rising along x, a channel magnified by k about the centre reads (x - cx) / k + cx.
// Red at 100 gives S = 0.7: after the normalisation red stays (k = 1) and green and blue are
// magnified by 1 / 0.49. Alpha is the source's.
TEST(ChromaticAberrationCpu, ChannelsMagnifiedByTheirFactors) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA ramp, out;
    Fixture::Make(ramp, 40, 6, [](int x, int y) {
        const float v = static_cast<float>(x);
        return FloatPixelRGBA{v, v, v, 0.1f * static_cast<float>(y)};
    });
    auto tool = Aberration(100.0, 0.0, 0.0);
    h.RenderWhole(*tool, ramp, out);
    const double k = 1.0 / 0.49, cx = 20.0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 40; ++x) {
            const FloatPixelRGBA& p = out.Row(y)[x];
            EXPECT_NEAR(p.r, x, 1e-4) << x;
            EXPECT_NEAR(p.g, (x - cx) / k + cx, 1e-4) << x;
            EXPECT_NEAR(p.b, (x - cx) / k + cx, 1e-4) << x;
            EXPECT_EQ(p.a, ramp.Row(y)[x].a);
        }
}

// The whole render's destination is a fresh work image: alpha must still be the picture's, and
// amounts of 0 give the picture back exactly. The editor's thumbnail shows five times the amounts.
TEST(ChromaticAberrationCpu, AlphaKeptNoAmountIsACopyAndThumbnailsExaggerate) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, out, thumb, fivefold;
    TestImages::FillNoise(picture, 17, 11, 3);
    auto none = Aberration(0.0, 0.0, 0.0);
    h.RenderWhole(*none, picture, out);
    EXPECT_TRUE(TestImages::SameBits(picture, out));

    auto tool = Aberration(20.0, -10.0, 30.0);
    tool->thumbnailFlags = 1;
    h.RenderWhole(*tool, picture, thumb);
    auto scaled = Aberration(100.0, -50.0, 150.0);
    h.RenderWhole(*scaled, picture, fivefold);
    EXPECT_TRUE(TestImages::SameBits(thumb, fivefold));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(thumb.Row(y)[x].a, picture.Row(y)[x].a);
}

// Bands sample the unchanged frame around them in whole-frame coordinates: the tiled render equals
// the whole one bit for bit, with no seam or shift at band borders.
TEST(ChromaticAberrationCpu, BandsEqualTheWholeRender) {
    WholeImage::Harness h(128);  // 29 wide: bands of 4 rows
    FloatBufferRGBA picture;
    TestImages::FillNoise(picture, 29, 23, 5);
    const std::vector<std::vector<double>> cases = {{0, 0, 0}, {100, 0, 0}, {-50, 30, 200}, {500, -900, 7}};
    for (const auto& values : cases) {
        auto tool = Aberration(values[0], values[1], values[2]);
        FloatBufferRGBA whole, banded;
        h.RenderWhole(*tool, picture, whole);
        h.RenderTiled(*tool, picture, banded);
        EXPECT_TRUE(TestImages::SameBits(whole, banded)) << values[0] << ", " << values[1] << ", " << values[2];
    }
}
