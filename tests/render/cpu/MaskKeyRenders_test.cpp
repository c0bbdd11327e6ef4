// The matte tools on the processor: Mask, Mask2, Keyer and PowerKey.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/render/cpu/PointToolRenderHarness.h"
#include "tests/support/FloatImages.h"

namespace {

using RenderTest::Harness;
using RenderTest::Make;

// Fully saturated colours of lightness 0.5 at the hues 0, 0.02, 0.97, 0.5, 5/6 and 0.1.
const FloatPixelRGBA kHues[6] = {
    {1, 0, 0, 1}, {1, 0.12f, 0, 1}, {1, 0, 0.18f, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 0.6f, 0, 1},
};

TEST(KeyerCpu, RedsEitherSideOfTheHueWrapKeyAsOneRange) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 6, 1, [](int x, int) { return kHues[x]; });
    const float expected[6] = {1, 1, 1, 0, 0, 0};
    struct Case {
        double showKey, invert;
        bool inverted;
    };
    // Invert acts on the shown key only.
    for (const Case& c : {Case{0, 0, false}, Case{0, 1, false}, Case{1, 0, false}, Case{1, 1, true}}) {
        Harness h;
        h.Load(picture);
        auto keyer = Make('keyr');
        keyer->values[0] = 0.95, keyer->values[1] = 0.1, keyer->values[2] = 0.1;  // hue window 0.85 .. 1.05
        keyer->values[17] = 1.0;  // white clip
        keyer->values[22] = keyer->values[23] = 1.0;  // saturation and lightness disabled
        keyer->values[19] = c.showKey, keyer->values[24] = c.invert;
        const FloatBufferRGBA& key = h.Render(*keyer);
        for (int x = 0; x < 6; ++x) {
            const float k = c.inverted ? 1 - expected[x] : expected[x];
            const FloatPixelRGBA& p = key.Row(0)[x];
            EXPECT_EQ(p.r, k) << "hue sample " << x << " show " << c.showKey << " invert " << c.invert;
            EXPECT_EQ(p.g, k);
            EXPECT_EQ(p.b, k);
            EXPECT_EQ(p.a, k);
        }
    }
}

// PowerKey combines a key k (1, or 0 through its invert), the first mask d and the second mask e
// (each 1, or 0 when inverted) and blends the picture seen when it starts (here 2 P after an exposure
// of +1) over the frame's base image P by the result.
TEST(PowerKeyCpu, KeyAndMaskModesCombineAsTheirTables) {
    FloatBufferRGBA picture;
    TestImages::FillConstant(picture, 5, 3, {0.2f, 0.3f, 0.4f, 0.5f});
    auto combine = [](int g, int f, double h, double d, double e) {
        if (f == 3 && g <= 5) d = 1 - (1 - d) * (1 - e);
        switch (g) {
            case 0: h = h * d; break;
            case 2: h = d; break;
            case 3: h = h * (1 - d); break;
            case 4: h = d * (1 - h); break;
            case 5: h = 1 - (1 - h) * (1 - d); break;
            default: break;
        }
        if (f == 1) h = 1 - (1 - e) * (1 - h);
        else if (f == 2) h = h * e;
        return std::clamp(h, 0.0, 1.0);
    };
    for (int g = 0; g <= 5; ++g)
        for (int f = 0; f <= 3; ++f)
            for (int bits = 0; bits < 8; ++bits) {
                const double k = bits & 1, d = (bits >> 1) & 1, e = (bits >> 2) & 1;
                auto tool = Make('powk');
                std::vector<double>& v = tool->values;
                v[0] = g;
                v[2 + 17] = 1.0;  // keyer: white clip 1, every component disabled: the key is 1
                v[2 + 21] = v[2 + 22] = v[2 + 23] = 1.0;
                v[26] = k == 0.0 ? 1.0 : 0.0;
                v[41] = f;
                // Each mask an ellipse far larger than the frame, inverted to give 0.
                for (int first : {28, 42}) {
                    v[first] = 1;
                    v[first + 5] = v[first + 6] = 1000;
                }
                v[28 + 2] = d == 0.0 ? 1.0 : 0.0;
                v[42 + 2] = e == 0.0 ? 1.0 : 0.0;

                Harness h;
                h.Load(picture);
                h.context.BeginFrame(false);
                auto exposure = Make('expo', {1});
                exposure->RenderCpu(h.pipeline, h.context);
                tool->RenderCpu(h.pipeline, h.context);
                const FloatPixelRGBA o = h.context.CurrentImage()->Row(2)[4];
                const double m = combine(g, f, k, d, e);
                ASSERT_NEAR(o.r, 0.2 * (1 + m), 1e-6) << "key mode " << g << " mask mode " << f << " k " << k << " d " << d << " e " << e;
                ASSERT_NEAR(o.a, 0.5, 1e-6) << "alpha is not exposed";
            }
}

TEST(MaskCpu, ShapeSelectorsTruncateForMaskAndRoundForMask2) {
    FloatBufferRGBA picture;
    TestImages::FillConstant(picture, 8, 6, {0.5f, 0.5f, 0.5f, 1.0f});
    // Mode 1: the weight itself. Mask: axis from (-20, -10) to (20, 10) percent, half width 15 percent.
    const std::vector<double> mask = {0, 1, 0, -20, -10, 20, 10, 15, 40, 0, 0};
    const std::vector<double> mask2 = {0, 1, 0, 5, -10, 30, 20, 30, 40, 0, 0, 0};
    auto render = [&](ToolId id, std::vector<double> values, double shape) {
        values[0] = shape;
        Harness h;
        h.Load(picture);
        auto tool = Make(id, values);
        const FloatBufferRGBA& out = h.Render(*tool);
        std::vector<float> red;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) red.push_back(out.Row(y)[x].r);
        return red;
    };
    EXPECT_EQ(render('mask', mask, 0.9), render('mask', mask, 0));
    EXPECT_NE(render('mask', mask, 0.9), render('mask', mask, 1));
    EXPECT_EQ(render('msk2', mask2, 0.6), render('msk2', mask2, 1));
    EXPECT_NE(render('msk2', mask2, 0.6), render('msk2', mask2, 0));
}

TEST(Mask2Cpu, RowsStoredBottomFirstMirrorTheMask) {
    FloatBufferRGBA picture;
    TestImages::FillConstant(picture, 8, 6, {0.5f, 0.5f, 0.5f, 1.0f});
    // A soft rectangle, off centre and turned, as its weight (mode 1).
    const std::vector<double> values = {0, 1, 0, 10, 20, 25, 15, 30, 60, 0, 0, 0};
    FloatBufferRGBA weight[2];
    for (int flip = 0; flip < 2; ++flip) {
        Harness h;
        h.pipeline.rowsAscending = flip;
        h.Load(picture);
        auto tool = Make('msk2', values);
        TestImages::CopyImage(h.Render(*tool), weight[flip]);
    }
    // Stored bottom first, row y holds the picture's row H - 1 - y and gets that row's weight.
    bool somewhereBetween = false;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const float a = weight[1].Row(y)[x].r, b = weight[0].Row(5 - y)[x].r;
            EXPECT_NEAR(a, b, 1e-5f) << x << "," << y;
            somewhereBetween = somewhereBetween || (b > 0.01f && b < 0.99f);
        }
    EXPECT_TRUE(somewhereBetween) << "the fixture must show the soft band";
}

}  // namespace
