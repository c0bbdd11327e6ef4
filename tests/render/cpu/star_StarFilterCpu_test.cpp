// StarFilter's processor renders: streak directions, reach, the threshold view and bands.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/tools/ToolCatalogue.h"
#include "core/tools/star_StarFilter.h"
#include "support/FloatImageFixture.h"
#include "support/FloatImages.h"
#include "WholeImageHarness.h"

namespace {

constexpr int kSide = 32;

// Size 100, threshold 0.5 with softness 0.2, no boost, white streaks.
std::unique_ptr<PipelineScope::ToolBase> Star(double angle) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool('star'));
    tool->values = {100.0, 0.5, 0.2, 0.0, angle, 1.0, 1.0, 1.0, 0.0};
    return tool;
}

// A dim picture with one bright pixel at (bx, by).
void OneHighlight(FloatBufferRGBA& img, int w, int h, int bx, int by) {
    Fixture::Make(img, w, h, [&](int x, int y) {
        const bool bright = x == bx && y == by;
        return FloatPixelRGBA{bright ? 50.0f : 0.1f, bright ? 40.0f : 0.1f, bright ? 30.0f : 0.1f, 1.0f};
    });
}

float Added(const FloatBufferRGBA& out, const FloatBufferRGBA& in, int x, int y) { return out.Row(y)[x].g - in.Row(y)[x].g; }

}  // namespace

// 0 and 90 degrees both draw a horizontal and a vertical streak, in swapped order; the renders agree
// up to the rounding of the turns. Off the two lines nothing is added.
TEST(StarFilterCpu, ZeroAndNinetyDegreesDrawTheSameStar) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, zero, ninety;
    OneHighlight(picture, kSide, kSide, 10, 20);
    auto a = Star(0.0), b = Star(90.0);
    h.RenderWhole(*a, picture, zero);
    h.RenderWhole(*b, picture, ninety);
    EXPECT_LT(WholeImage::MaxDifference(zero, ninety), 1e-3f);
    EXPECT_GT(Added(zero, picture, 2, 20), 0.01f) << "along the row";
    EXPECT_GT(Added(zero, picture, 10, 28), 0.01f) << "along the column";
    EXPECT_LT(std::fabs(Added(zero, picture, 2, 28)), 1e-4f) << "off both lines";
    EXPECT_LT(std::fabs(Added(zero, picture, 25, 5)), 1e-4f);
}

// A highlight near a corner of a wide frame still gets its star: the turned frame is shrunk to fit,
// so no part of the picture falls outside it. (Shrunk by f = 2.24 here, the turn samples every
// second pixel or so: the highlight is a few pixels wide, as real ones are.)
TEST(StarFilterCpu, HighlightsNearTheCornersGetStreaks) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, out;
    OneHighlight(picture, 48, 24, 3, 2);
    for (int y = 1; y <= 3; ++y)
        for (int x = 2; x <= 4; ++x) picture.Row(y)[x] = picture.Row(2)[3];
    auto tool = Star(0.0);
    h.RenderWhole(*tool, picture, out);
    EXPECT_GT(Added(out, picture, 12, 2), 0.01f);
    EXPECT_GT(Added(out, picture, 3, 11), 0.01f);
}

// Colour (0, 0, 0) leaves red, green and blue exactly; alpha takes both streaks (the colour's alpha
// is 1).
TEST(StarFilterCpu, BlackStreaksLeaveTheColours) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, out;
    OneHighlight(picture, kSide, kSide, 16, 16);
    auto tool = Star(0.0);
    tool->values[5] = tool->values[6] = tool->values[7] = 0.0;
    h.RenderWhole(*tool, picture, out);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const FloatPixelRGBA &p = picture.Row(y)[x], &q = out.Row(y)[x];
            ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b) << x << ", " << y;
        }
    EXPECT_GT(out.Row(16)[4].a, 1.01f);
}

// With its switch on while a parameter is being adjusted the tool shows the threshold matte, and
// keeps showing it; a normal render ends the view. Without a shown parameter the switch does nothing.
TEST(StarFilterCpu, ThresholdViewWhileAdjusting) {
    WholeImage::Harness h(1 << 21);
    FloatBufferRGBA picture, out;
    Fixture::Make(picture, 9, 5, [](int x, int) {
        const float v = 0.25f * static_cast<float>(x);
        return FloatPixelRGBA{v, v, v, 1.0f};
    });
    auto tool = Star(0.0);
    tool->values[8] = 1.0;
    tool->shownParameter = 1;
    h.RenderWhole(*tool, picture, out);
    EXPECT_EQ(tool->shownParameter, 1);
    for (int x = 0; x < 9; ++x) {
        const float expected = std::clamp((0.25f * static_cast<float>(x) - 0.5f) / 0.5f, 0.0f, 1.0f);
        EXPECT_NEAR(out.Row(2)[x].r, expected, 1e-6) << x;
        EXPECT_EQ(out.Row(2)[x].a, out.Row(2)[x].r);
    }
    FloatBufferRGBA switchOff;
    tool->shownParameter = -1;
    h.RenderWhole(*tool, picture, out);
    tool->values[8] = 0.0;
    tool->shownParameter = 4;
    h.RenderWhole(*tool, picture, switchOff);
    EXPECT_EQ(tool->shownParameter, -1);
    EXPECT_TRUE(TestImages::SameBits(out, switchOff)) << "the star, not the matte";
}

// Without reduction the bands add the same star as the whole render, up to the order of the sums.
TEST(StarFilterCpu, BandsAddTheWholeRendersStar) {
    WholeImage::Harness h(128);
    FloatBufferRGBA picture, whole, banded;
    OneHighlight(picture, kSide, kSide, 9, 13);
    picture.Row(25)[27] = {20.0f, 20.0f, 20.0f, 1.0f};
    auto tool = Star(20.0);
    h.RenderWhole(*tool, picture, whole);
    h.RenderTiled(*tool, picture, banded);
    EXPECT_LT(WholeImage::MaxDifference(whole, banded), 1e-4f);
    EXPECT_GT(WholeImage::MaxDifference(whole, picture), 0.05f);
    EXPECT_EQ(static_cast<Algorithm::StarFilter&>(*tool).tileContext, nullptr);
}

// With rows stored bottom first the angle is negated: the picture stored upside down gets the star
// upside down, so it stands the same way on the picture, whole and in bands. At 30 degrees, with
// the top row first, the first streak runs downward to the right: (7, 4) from the highlight lies on
// it, (7, -4) four pixels off both streaks.
TEST(StarFilterCpu, RowsStoredBottomFirstMirrorTheStar) {
    WholeImage::Harness h(128);
    FloatBufferRGBA picture, upsideDown, top, bottom, mirrored;
    OneHighlight(picture, kSide, kSide, 12, 9);
    OneHighlight(upsideDown, kSide, kSide, 12, kSide - 1 - 9);
    auto tool = Star(30.0);
    for (const bool banded : {false, true}) {
        const auto render = [&](const FloatBufferRGBA& in, FloatBufferRGBA& out) {
            banded ? h.RenderTiled(*tool, in, out) : h.RenderWhole(*tool, in, out);
        };
        h.pipeline.rowsAscending = 0;
        render(picture, top);
        h.pipeline.rowsAscending = 1;
        render(upsideDown, bottom);
        h.pipeline.rowsAscending = 0;
        Fixture::Make(mirrored, kSide, kSide, [&](int x, int y) { return bottom.Row(kSide - 1 - y)[x]; });
        for (const FloatBufferRGBA* out : {&top, &mirrored}) {
            SCOPED_TRACE(std::string(banded ? "banded" : "whole") + (out == &top ? "" : ", rows bottom first"));
            EXPECT_GT(Added(*out, picture, 12 + 7, 9 + 4), 0.01f);
            EXPECT_LT(std::fabs(Added(*out, picture, 12 + 7, 9 - 4)), 1e-3f);
        }
    }
}
