// The post-stage colour corrections and image operations on the processor, and RangedHSL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/render/cpu/PointToolRenderHarness.h"
#include "tests/support/FloatImages.h"

namespace {

using RenderTest::Harness;
using RenderTest::Make;

// Every channel changes with position, so an unchanged output cannot come from a mix-up of pixels;
// at (3, 2) this gives r 0.65, g 0.5, b 0.6, a 1.0.
FloatPixelRGBA Colours(int x, int y) {
    return {0.05f + 0.2f * x, 0.7f - 0.1f * y, 0.3f + 0.05f * x * y, 0.5f + 0.25f * y};
}

// Compares only the first `channels` channels of each pixel, so passing 3 leaves alpha unchecked.
// Only the widths are asserted equal, and the rows run over a's height, so b needs at least as
// many rows as a.
void ExpectSame(const FloatBufferRGBA& a, const FloatBufferRGBA& b, float tol, const char* what, int channels = 4) {
    ASSERT_EQ(a.width, b.width);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < channels; ++c)
                EXPECT_NEAR(TestImages::Channel(a.Row(y)[x], c), TestImages::Channel(b.Row(y)[x], c), tol)
                    << what << " at " << x << "," << y << " channel " << c;
}

// On a flat picture of 1.0 every minimum filter gives 1.0 again, so each pass adds 1 to the sum,
// which comes back as amount x 0.04 per pass.
TEST(HighlightRecoveryCpu, EachPassAddsItsShareAndNoPassAddsNothing) {
    FloatBufferRGBA picture;
    TestImages::FillConstant(picture, 5, 4, {1.0f, 1.0f, 1.0f, 0.5f});
    // Three pass counts show the share grows linearly. At 3 passes red should read 1 + 0.5 x 0.04
    // x 3 = 1.06, with amount 50 taken as 0.5, and alpha 0.5 + 0.27 x 3 = 1.31.
    for (int passes : {0, 1, 3}) {
        Harness h;
        h.Load(picture);
        auto tool = Make('hrcv', {50, 2, static_cast<double>(passes)});
        // Reads the bottom-right pixel (4, 3) of the 5 x 4 picture; on a flat picture every pixel
        // should give the same value.
        const FloatPixelRGBA o = h.Render(*tool).Row(3)[4];
        EXPECT_NEAR(o.r, 1.0 + 0.5 * 0.04 * passes, 1e-6) << passes << " passes";
        EXPECT_EQ(o.g, o.r);
        // Alpha is summed unscaled (0.5 a pass), then halved toward the sum's luma (0.04 a pass), and
        // added back with weight 1.
        EXPECT_NEAR(o.a, 0.5 + (0.5 * 0.5 + 0.04 * 0.5) * passes, 1e-6);
    }
    Harness h;
    FloatBufferRGBA varied;
    TestImages::Fill(varied, 4, 3, Colours);
    h.Load(varied);
    // Tolerance 0: with no passes the output must match the input bit for bit.
    auto none = Make('hrcv', {80, 3, 0});
    ExpectSame(h.Render(*none), varied, 0, "0 passes");
    // Only finiteness is checked here, not the values.
    auto refused = Make('hrcv', {80, -2, 2});  // a size the filter refuses filters nothing
    const FloatBufferRGBA& out = h.Render(*refused);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(std::isfinite(out.Row(y)[x].r));
}

TEST(CorrectionCpu, NeutralSettingsKeepThePicture) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 4, 3, Colours);
    struct Case {
        const char* name;
        ToolId id;
        std::vector<double> values;
        float tol;
        int channels = 4;
    };
    // Each list overwrites the tool's values from index 0 on; later values keep Make's defaults.
    // PowerOffsetSlope is compared on colour alone, within 1e-5.
    const Case cases[] = {
        {"PowerOffsetSlope: slope 1, offset 0, power 1", 'cdl1', {2.2, 100, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1}, 1e-5f, 3},
        {"ASC_Saturation 1 with odd weights", 'ascs', {1, 5, -3, 0.5}, 0},
        {"Pop 0", 'popt', {0, 100}, 0},
        {"HighlightRecovery 0", 'hrcv', {0, 1, 10}, 0},
        {"RangedHSL at 0, master sat and lum ignored", 'rhsl', {0, 80, -60}, 1e-7f},
    };
    for (const Case& c : cases) {
        Harness h;
        h.Load(picture);
        auto tool = Make(c.id);
        for (size_t i = 0; i < c.values.size(); ++i) tool->values[i] = c.values[i];
        ExpectSame(h.Render(*tool), picture, c.tol, c.name, c.channels);
    }
}

// For the 5 x 3 picture, output (x, y) must equal input (4 - x, 2 - y); output (0, 0) is input (4,
// 2).
TEST(FlipCpu, TurnsThePictureByHalfATurn) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 5, 3, Colours);
    Harness h;
    h.Load(picture);
    auto tool = Make('flip');
    const FloatBufferRGBA& out = h.Render(*tool);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(out.Row(y)[x].r, picture.Row(2 - y)[4 - x].r);
}

TEST(RangedHSLCpu, HueBeyondAHundredPercentActsAsAHundred) {
    FloatBufferRGBA picture;
    TestImages::Fill(picture, 4, 3, [](int x, int y) {
        return FloatPixelRGBA{0.8f, 0.1f + 0.05f * x, 0.1f + 0.03f * y, 1.0f};  // reds and oranges
    });
    // Gathers the green channel of each output, once with values[3] at 100 and once at 150.
    std::vector<float> red[2];
    for (int i = 0; i < 2; ++i) {
        Harness h;
        h.Load(picture);
        auto tool = Make('rhsl');
        tool->values[3] = i == 0 ? 100 : 150;
        const FloatBufferRGBA& out = h.Render(*tool);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) red[i].push_back(out.Row(y)[x].g);
    }
    // Exact equality, so 150 must behave as 100 to the last bit.
    EXPECT_EQ(red[0], red[1]);
    // Rules out the case where neither setting changed the picture, which would let the equality
    // above pass for nothing.
    EXPECT_NE(red[0][0], picture.Row(0)[0].g) << "the shift moved the reds";
}

}  // namespace
