// Whole-picture renders of Telecine, Diffusion, Deflare, Anamorphic and ShutterStreak.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/render/cpu/ReducedPassTools.h"

namespace {

using namespace ReducedTest;

constexpr int kW = 49, kH = 41, kCx = 24, kCy = 20;

// Black with one bright pixel (alpha 0) in the middle.
void Impulse(FloatBufferRGBA& img, float v) {
    Picture(img, kW, kH, [v](int x, int y) { return x == kCx && y == kCy ? FloatPixelRGBA{v, v, v, 0} : FloatPixelRGBA{0, 0, 0, 0}; });
}

// A flat picture gives a flat blur, so each tool's combine shows per pixel, the same everywhere.
TEST(BlurCombineRenders, FlatPicturesStayFlat) {
    struct Case {
        const char* name;
        ToolId id;
        std::vector<double> values;
        float expected;  // red of a picture whose red is 0.6
    };
    const float o = 0.6f;
    const Case cases[] = {
        {"Telecine, strength 100: O times its blur", 'tele', {50, 100, 0}, o * o},
        {"Telecine, strength 0: unchanged", 'tele', {50, 0, 0}, o},
        {"Telecine, exposure", 'tele', {50, 50, 1}, 2 * (o * o + (o - o * o) * 0.5f)},
        {"Deflare, strength 100: the blur taken out", 'dflr', {50, 100, 0}, 0.0f},
        {"Deflare, strength 30", 'dflr', {50, 30, 0}, o - 0.3f * o},
        // f = 6 / 6, k = 0.5, l = 0: O (1 - 0.5) + w with w = 0.25 O
        {"Diffusion, grade 6, glow 50, colour 0.25", 'diff', {50, 6, 50, 0, 0, 0, 0.25, 0.25, 0.25}, o * 0.5f + 0.25f * o},
        // bias 1: O^2 blurred and combined, then the square root
        {"Diffusion, bias 1", 'diff', {50, 6, 50, 0, 1, 0, 0.25, 0.25, 0.25}, std::sqrt(o * o * 0.5f + 0.25f * o * o)},
        {"Anamorphic, below the threshold: unchanged", 'anam', {50, 0.8, 0, 0, 0, 0, 1, 1, 1, 0}, o},
    };
    Renderer renderer(kEditorBandBudget);
    FloatBufferRGBA picture, out;
    Picture(picture, kW, kH, [&](int, int) { return FloatPixelRGBA{o, 0.3f, 0.9f, 1.0f}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = Make(c.id, c.values);
        renderer.RenderWhole(*tool, picture, out);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ASSERT_NEAR(out.Row(y)[x].r, c.expected, 2e-5) << x << "," << y;
    }
}

// Deflare at strength 100 leaves the picture minus its Gaussian; Diffusion on black leaves only
// the glow, the same Gaussian scaled by grade and colour. The spread is the context's blur:
// symmetric about the impulse and of total weight 1.
TEST(BlurCombineRenders, AnImpulseSpreadsAsTheGaussian) {
    Renderer renderer(kEditorBandBudget);
    FloatBufferRGBA picture, blur, deflared, glow;
    Impulse(picture, 1.0f);
    Blurred(picture, 0.3, false, false, blur);
    auto deflare = Make('dflr', {30, 100, 0});
    renderer.RenderWhole(*deflare, picture, deflared);
    auto diffusion = Make('diff', {30, 3, 100, 0, 0, 0, 1.0, 0.5, 0.25});
    renderer.RenderWhole(*diffusion, picture, glow);
    double total = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float b = blur.Row(y)[x].r, o = picture.Row(y)[x].r;
            total += b;
            ASSERT_NEAR(deflared.Row(y)[x].r, o - b, 1e-6) << x << "," << y;
            if (o == 0.0f) {
                ASSERT_NEAR(glow.Row(y)[x].r, 0.5f * b, 1e-6) << x << "," << y;
                ASSERT_NEAR(glow.Row(y)[x].b, 0.5f * 0.25f * b, 1e-6) << x << "," << y;
            }
            ASSERT_NEAR(b, blur.Row(2 * kCy - y)[2 * kCx - x].r, 1e-6) << "symmetric about the impulse";
        }
    EXPECT_NEAR(total, 1.0, 1e-3);
    EXPECT_GT(blur.Row(kCy)[kCx + 3].r, 0.001f) << "spread beyond the short filters";
}

// Anamorphic streaks run along the row only, ShutterStreak's along the column only.
TEST(FlareStreakRenders, ImpulsesStreakAlongOneAxis) {
    Renderer renderer(kEditorBandBudget);
    FloatBufferRGBA picture, out;
    Impulse(picture, 4.0f);
    auto anamorphic = Make('anam', {60, 0.5, 0, 0, 0, 0, 1, 1, 1, 0});
    renderer.RenderWhole(*anamorphic, picture, out);
    double added = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float streak = out.Row(y)[x].r - picture.Row(y)[x].r;
            if (y != kCy) ASSERT_EQ(streak, 0.0f) << x << "," << y;
            else added += streak;
        }
    EXPECT_NEAR(added, 4.0, 1e-3) << "the thresholded impulse (x 1 above the threshold) spread out";
    EXPECT_GT(out.Row(kCy)[kCx + 6].r, 0.01f);
    EXPECT_NEAR(out.Row(kCy)[kCx + 6].r, out.Row(kCy)[kCx - 6].r, 1e-6);

    auto streak = Make('strk', {300, 0, 0});
    renderer.RenderWhole(*streak, picture, out);
    bool streaked = false;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float s = out.Row(y)[x].r - picture.Row(y)[x].r;
            if (x != kCx) ASSERT_EQ(s, 0.0f) << x << "," << y;
            else streaked = streaked || s > 0.0f;
        }
    EXPECT_TRUE(streaked);
}

TEST(FlareStreakRenders, AnamorphicColourReflectionAndMatteView) {
    Renderer renderer(kEditorBandBudget);
    FloatBufferRGBA picture, out, plain;
    Picture(picture, kW, kH, [](int x, int y) {
        const float v = x == 10 && y == 5 ? 3.0f : 0.2f;
        return FloatPixelRGBA{v, v, v, 0.5f};
    });
    // Black streaks leave the colour as it was; alpha gains the streak's alpha (0.5 is below the
    // threshold, so the streak's alpha is 0).
    auto black = Make('anam', {60, 1.0, 0, 0, 0, 0, 0, 0, 0, 0});
    renderer.RenderWhole(*black, picture, out);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(out.Row(y)[x].r, picture.Row(y)[x].r);
            ASSERT_EQ(out.Row(y)[x].a, 0.5f);
        }
    EXPECT_EQ(black->shownParameter, -1);

    // The reflection adds the highlight turned by 180 degrees: a streak on row H - 1 - 5.
    auto plainTool = Make('anam', {60, 1.0, 0, 0, 0, 0, 1, 1, 1, 0});
    renderer.RenderWhole(*plainTool, picture, plain);
    auto reflected = Make('anam', {60, 1.0, 0, 0, 1, 0, 1, 1, 1, 0});
    renderer.RenderWhole(*reflected, picture, out);
    EXPECT_EQ(plain.Row(kH - 1 - 5)[kW - 1 - 10].r, 0.2f);
    EXPECT_GT(out.Row(kH - 1 - 5)[kW - 1 - 10].r, 0.3f);
    EXPECT_NEAR(out.Row(5)[10].r, plain.Row(5)[10].r, 1e-6) << "own gain 2^0 = 1: the highlight itself as before";

    // The matte view needs a shown parameter, ten values and the switch at 1.
    struct View {
        int shown;
        int count;
        double matteSwitch;
        bool matte;
    };
    for (const View& v : {View{0, 10, 1.0, true}, View{-1, 10, 1.0, false}, View{2, 9, 1.0, false}, View{2, 10, 0.5, false}}) {
        auto tool = Make('anam', {60, 1.0, 0, 0, 0, 0, 1, 1, 1, v.matteSwitch});
        tool->values.resize(static_cast<size_t>(v.count));
        tool->shownParameter = v.shown;
        renderer.RenderWhole(*tool, picture, out);
        // The highlight matte: (Y - 1) / 1 clamped, so 1 at the bright pixel and 0 elsewhere.
        const bool isMatte = out.Row(5)[10].r == 1.0f && out.Row(0)[0].r == 0.0f;
        EXPECT_EQ(isMatte, v.matte) << v.shown << " " << v.count << " " << v.matteSwitch;
        EXPECT_EQ(tool->shownParameter, v.matte ? v.shown : -1);
    }
}

TEST(FlareStreakRenders, ShutterStreakFalloffShapesTheStreak) {
    Renderer renderer(kEditorBandBudget);
    FloatBufferRGBA picture, linear, squared, rooted;
    Picture(picture, kW, kH, [](int, int y) { return y >= kH - 3 ? FloatPixelRGBA{1, 1, 1, 1} : FloatPixelRGBA{0, 0, 0, 0}; });
    renderer.RenderWhole(*Make('strk', {100, 0, 0}), picture, linear);
    renderer.RenderWhole(*Make('strk', {100, 0, 1}), picture, squared);
    renderer.RenderWhole(*Make('strk', {100, 0, -1}), picture, rooted);
    // Light from the bottom rows runs into the top of the frame; falloff 1 squares it, -1 takes the root.
    const float v = linear.Row(0)[5].r;
    ASSERT_GT(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    EXPECT_NEAR(squared.Row(0)[5].r, v * v, 1e-5);
    EXPECT_NEAR(rooted.Row(0)[5].r, std::sqrt(v), 1e-5);
}

}  // namespace
