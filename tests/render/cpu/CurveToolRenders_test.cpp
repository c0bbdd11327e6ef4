// The curve tools on the processor: CustomCurve, ShadowFill and SpotShadowFill.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/tools/curv_CustomCurve.h"
#include "core/tools/shfl_ShadowFill.h"
#include "tests/render/cpu/PointToolRenderHarness.h"
#include "tests/support/FloatImages.h"

namespace {

using RenderTest::Harness;
using RenderTest::Make;

// Lookup scale: an input x reads table entry floor(x * kLast), so 1.0 reads the entry at kLast.
constexpr double kLast = 262143.0;

// Colour values from below 0 to above 1, and an alpha on each side of 1.
FloatPixelRGBA Ramp(int x, int y) {
    // Colour runs -0.2 + 0.1 * (x + 6y), so the 18 pixels span -0.2 to 1.5; pixel (2, 1) is index
    // 8, which gives 0.6 in red, 0.3 in green and 0.25 in blue. Row 0 gets alpha 0.5, the others
    // 1.
    const float v = -0.2f + 0.1f * static_cast<float>(x + 6 * y);
    return {v, v * 0.5f, v * 0.25f + 0.1f, y == 0 ? 0.5f : 1.0f};
}

// The identity table's entry for x: the largest multiple of 1 / 262143 not above x.
double Quantised(double x) {
    // Negative inputs read entry 0. Inputs of 1 or more come back unchanged, because the expected
    // output passes values above the table's range straight through.
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return x;
    // Multiplies in single precision, like the lookup index in the second test, so the floor picks
    // the same entry: 0.6f * 262143 is floored, then divided back by 262143.
    return std::floor(static_cast<float>(x) * static_cast<float>(kLast)) / kLast;
}

TEST(CustomCurveCpu, IdentityCurveInItsOwnSpaceIsTheTableLookup) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 6, 3, Ramp);
    // A factory tool holds a gamma space of 0; it and the other spaces with no meaning work like 1.
    for (double gamma : {1.0, 0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        Harness h;
        h.Load(picture);
        auto tool = Make('curv');
        // Entry 36 is the gamma space; each pass of the loop builds a fresh harness and tool so
        // that no cached table carries over.
        tool->values[36] = gamma;
        const FloatBufferRGBA& out = h.Render(*tool);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                const FloatPixelRGBA& p = picture.Row(y)[x];
                const FloatPixelRGBA& o = out.Row(y)[x];
                EXPECT_NEAR(o.r, Quantised(p.r), 1e-6) << "gamma " << gamma << " at " << x << "," << y;
                EXPECT_NEAR(o.g, Quantised(p.g), 1e-6);
                EXPECT_NEAR(o.b, Quantised(p.b), 1e-6);
                // Alpha below 1 comes out as 0, so row 0's alpha of 0.5 becomes 0, while an alpha
                // of 1 is kept.
                EXPECT_EQ(o.a, p.a < 1.0f ? 0.0f : p.a);
            }
    }
}

TEST(CustomCurveCpu, GammaSpaceOnlyChangesTheLookupNotTheTable) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 6, 3, Ramp);
    Harness h;
    h.Load(picture);
    auto tool = Make('curv');
    tool->values[9] = 1.0;  // red contrast
    tool->values[36] = 2.2;
    h.Render(*tool);
    auto& curve = static_cast<Algorithm::CustomCurve&>(*tool);
    const float* red = curve.curveCache.tables[0].get();
    ASSERT_NE(red, nullptr);
    tool->values[36] = 1.0;
    const FloatBufferRGBA& out = h.Render(*tool);
    // The pointer is the same after the gamma change, so the table was kept and only the lookup
    // changed.
    EXPECT_EQ(curve.curveCache.tables[0].get(), red);
    const float x = picture.Row(1)[2].r;  // 0.6
    // Reading the cached entry by hand ties the gamma-1 output to the table built under gamma 2.2.
    EXPECT_EQ(out.Row(1)[2].r, red[static_cast<int>(x * static_cast<float>(kLast))]);
    EXPECT_GT(out.Row(1)[2].r, x) << "contrast lifts the upper half";
}

TEST(ShadowFillCpu, FillLiftsOnlyTheChannelsOfItsColour) {
    FloatBufferRGBA picture;
    TestImages::FillConstant(picture, 4, 2, {0.05f, 0.05f, 0.05f, 1.0f});
    Harness h;
    h.Load(picture);
    // The colour here is pure red: only red rises above 0.08 from 0.05, and green and blue stay
    // within lookup rounding.
    auto tool = Make('shfl', {100, 1, 0, 0});
    const FloatPixelRGBA o = h.Render(*tool).Row(1)[3];
    EXPECT_GT(o.r, 0.08f);
    EXPECT_NEAR(o.g, 0.05f, 1e-4f) << "only the lookup's quantisation in gamma 2.2";
    EXPECT_NEAR(o.b, 0.05f, 1e-4f);
}

TEST(SpotShadowFillCpu, SpotSitsAtItsCentreAndStrengthZeroChangesNothing) {
    FloatBufferRGBA picture;
    TestImages::FillConstant(picture, 9, 9, {0.05f, 0.05f, 0.05f, 1.0f});
    Harness h;
    h.Load(picture);
    // Centre (25 %, 0 %) of a 9 x 9 frame: pixel (6.75, 4.5); radius 0.2 x half the diagonal.
    auto tool = Make('ssfl', {100, 25, 0, 0.2, 1, 0.5, 100, 1, 1, 1});
    const FloatBufferRGBA& out = h.Render(*tool);
    EXPECT_GT(out.Row(4)[7].r, 0.08f);
    // Pixel (1, 4) lies about 5.8 from the centre, but the radius is 0.2 * 6.36 = 1.27, so it is
    // outside. Pixel (7, 4) is within about 0.75 of the centre.
    EXPECT_EQ(out.Row(4)[1].r, 0.05f) << "outside the radius";
    EXPECT_EQ(out.Row(0)[7].g, 0.05f);

    // Entry 6 is the strength; at 0 the render must match the input bit for bit.
    tool->values[6] = 0.0;
    const FloatBufferRGBA& still = h.Render(*tool);
    EXPECT_TRUE(TestImages::SameBits(still, picture));
}

TEST(SpotShadowFillCpu, ATileSeesTheSpotWhereTheWholeFrameHasIt) {
    FloatBufferRGBA whole, tile;
    auto at = [](int x, int y) { return FloatPixelRGBA{0.02f * x, 0.03f * y, 0.05f, 1.0f}; };
    TestImages::Fill(whole, 9, 7, at);
    TestImages::Fill(tile, 5, 4, [&](int x, int y) { return at(x + 4, y + 3); });
    const std::vector<double> values = {100, 10, -5, 0.4, 0.6, 0.4, 90, 1, 0.5, 0.2};
    Harness full, part;
    // Both harnesses get the same pixel aspect, so the spot's shape is the same in each.
    full.pipeline.SetPixelAspect(1.5);
    part.pipeline.SetPixelAspect(1.5);
    full.Load(whole);
    // The tile is placed at (4, 3) in a 9 x 7 frame, matching the offset used to fill it at 109.
    part.Load(tile, 4, 3, 9, 7);
    auto a = Make('ssfl', values), b = Make('ssfl', values);
    const FloatBufferRGBA& fullOut = full.Render(*a);
    const FloatBufferRGBA& partOut = part.Render(*b);
    // Tile pixel (x, y) is compared with frame pixel (x + 4, y + 3) in all four channels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 4; ++c)
                // Positions differ by the tile origin in single precision: rounding, not placement.
                EXPECT_NEAR(TestImages::Channel(partOut.Row(y)[x], c), TestImages::Channel(fullOut.Row(y + 3)[x + 4], c), 1e-5)
                    << x << "," << y << " channel " << c;
}

}  // namespace
