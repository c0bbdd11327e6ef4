/*
 * Tests the per-pixel colour correction kernels by running short rows through OnRow and comparing
 * with double references defined here (LggRef, SoftGamma) or with hand-worked numbers. It covers
 * both lift/gamma/gain forms, three-range gains and matrices weighted by luma, hue rotation,
 * crush, polarizer, lightness stripping, RGB-to-lightness and the Pop midtone contrast. kSamples
 * mixes black, grey, negative, above-one and zero-alpha pixels, so each kernel's clamps are
 * exercised. The last test puts every kernel through a shared helper for thread-count and
 * rectangle checks.
 */
#include "CpuRender/CpuColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/KernelTestImages.h"

namespace {

using KernelTest::Fill;
using KernelTest::OnRow;

void ExpectPixelNear(const FloatPixelRGBA& got, const double want[4], double tol, const char* what) {
    const float g[4] = {got.r, got.g, got.b, got.a};
    // The tolerance is absolute up to magnitude 1 and relative beyond it, so want 2.5 with tol
    // 3e-6 allows 7.5e-6.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(g[c], want[c], tol * std::max(1.0, std::fabs(want[c]))) << what << " channel " << c;
}

const std::vector<FloatPixelRGBA> kSamples{
    {0.0f, 0.0f, 0.0f, 1.0f}, {0.18f, 0.18f, 0.18f, 1.0f}, {0.9f, 0.3f, 0.05f, 0.5f}, {-0.2f, 0.5f, 2.5f, 1.0f}, {1.2f, 1.1f, 0.7f, 0.0f},
};

// The plain lift/gamma/gain in double, per channel, as the kernel is specified.
double LggRef(double x, double lift, double gamma, double gain, double g, double s, bool additive, bool alpha) {
    // Alpha takes only gain, with no lift and an exponent of 1. In lift mode the slope 1 - l keeps
    // input 1 at 1: lift 1.1 gives l = 0.1, so 0 maps to 0.1 and 1 maps to 1. Additive mode keeps
    // slope 1 and only offsets.
    const double l = alpha ? 0.0 : lift - 1.0, slope = alpha ? 1.0 : (additive ? 1.0 : 1.0 - l);
    const double e = alpha ? 1.0 : g / gamma;
    // The channel is raised to 1/g, lifted and gained, then raised to g/gamma, so gamma 1 returns
    // to the input's scale. Both pow calls clamp at 1e-6.
    const double y = g != 1.0 ? std::pow(std::max(x, 1e-6), 1.0 / g) : x;
    const double w = std::pow(std::max((y * slope + l) * gain, 1e-6), e);
    // Strength s mixes the result back toward the input: s = 1 keeps w, and s = 0 returns x.
    return s != 1.0 ? w + (x - w) * (1.0 - s) : w;
}

TEST(LiftGammaGain, IdentityAndReference) {
    const auto id = OnRow(kSamples, [](const KernelRegion& r) { LiftGammaGain(r, false, LiftGammaGainParams{}); });
    for (size_t i = 0; i < kSamples.size(); ++i) {
        // Even default parameters clamp each channel at 1e-6, alpha included, so black and
        // negative inputs do not come back unchanged.
        EXPECT_EQ(id[i].r, std::max(kSamples[i].r, 0.000001f));
        EXPECT_EQ(id[i].b, std::max(kSamples[i].b, 0.000001f));
        EXPECT_EQ(id[i].a, std::max(kSamples[i].a, 0.000001f));
    }
    LiftGammaGainParams p;
    p.lift[0] = 1.1f, p.lift[1] = 0.95f, p.lift[2] = 1.0f;
    p.gamma[0] = 0.8f, p.gamma[1] = 1.3f, p.gamma[2] = 0.5f;
    p.gain[0] = 1.2f, p.gain[1] = 0.9f, p.gain[2] = 1.0f, p.gain[3] = 0.8f;
    p.encodingGamma = 2.2f;
    p.strength = 0.6f;
    for (bool additive : {false, true}) {
        const auto out = OnRow(kSamples, [&](const KernelRegion& r) { LiftGammaGain(r, additive, p); });
        for (size_t i = 0; i < kSamples.size(); ++i) {
            const float* x = &kSamples[i].r;
            double want[4];
            for (int c = 0; c < 4; ++c)
                want[c] = LggRef(x[c], c < 3 ? p.lift[c] : 1.0, c < 3 ? std::max(p.gamma[c], 0.001f) : 1.0, p.gain[c], 2.2f, 0.6f,
                                 additive, c == 3);
            ExpectPixelNear(out[i], want, 3e-6, additive ? "additive" : "lift");
        }
    }
}

// The soft gamma curve of the second form, in double.
double SoftGamma(double m, double g) {
    // Above 1 the g > 1 curve continues as a line of slope 1/g through (1, 1). Below 1 it averages
    // m^(1/g) with 1 - (1 - m)^g, so 0 maps to 0 and 1 maps to 1.
    if (g > 1.0) return m <= 1.0 ? 0.5 * (std::pow(m, 1.0 / g) + 1.0 - std::pow(1.0 - m, g)) : (std::pow(m, 1.0 / g) - 1.0) / g + 1.0;
    if (g < 1.0) {
        if (m > 1.0) return std::pow(m, 1.0 / g);
        // The blend window is w = 0.9 (1 - g), which is 0.36 for g = 0.6. At m = 1 the weights are
        // a = 0 and b = 1, giving 1; at m = 0 they are a = 1 and b = 0, giving (1 + 0 - 1) / 2 =
        // 0.
        const double w = 0.9 * std::max(1.0 - g, 0.0), q = std::pow(m, 1.0 / g), u = std::pow(1.0 - m, g);
        const double a = std::clamp((1.0 - m) / (1.0 - w), 0.0, 1.0), b = std::clamp((m - w) / (1.0 - w), 0.0, 1.0);
        return (1.0 + q - u) * 0.5 * a + q * b;
    }
    return m;
}

TEST(LiftGammaGain, SoftGammaFormAndItsAlpha) {
    LiftGammaGainParams p;
    p.lift[0] = 1.05f;
    p.gamma[0] = 1.8f, p.gamma[1] = 0.6f, p.gamma[2] = 1.0f;
    p.gain[0] = 1.3f, p.gain[3] = 5.0f;
    const auto out = OnRow(kSamples, [&](const KernelRegion& r) { LiftGammaGain2(r, p); });
    for (size_t i = 0; i < kSamples.size(); ++i) {
        const float* x = &kSamples[i].r;
        // Alpha is expected at 0 here despite its gain of 5.
        double want[4] = {0, 0, 0, 0};
        for (int c = 0; c < 3; ++c) {
            const double f = c == 0 ? 0.05 : 0.0;
            // Lift 1.05 gives f = 0.05, which scales the channel by 0.95 and adds 0.05 before
            // gain. The clamps keep m positive for the pow calls.
            const double m = std::max((std::max<double>(x[c], 1e-6) * (1.0 - f) + f) * p.gain[c], 1e-6);
            want[c] = SoftGamma(m, p.gamma[c]);
        }
        ExpectPixelNear(out[i], want, 3e-6, "soft gamma");
    }
    // Strength 0 gives the source back; the encoding gamma keeps alpha at 0.
    p.strength = 0.0f;
    const auto none = OnRow(kSamples, [&](const KernelRegion& r) { LiftGammaGain2(r, p); });
    for (size_t i = 0; i < kSamples.size(); ++i) {
        // Strength 0 must return every channel, negatives and alpha included.
        const double want[4] = {kSamples[i].r, kSamples[i].g, kSamples[i].b, kSamples[i].a};
        ExpectPixelNear(none[i], want, 1e-6, "strength 0");
    }
    p.strength = 1.0f;
    p.encodingGamma = 2.2f;
    for (const auto& px : OnRow(kSamples, [&](const KernelRegion& r) { LiftGammaGain2(r, p); })) EXPECT_EQ(px.a, 0.0f);
}

TEST(ThreeRanges, WeightsGainsAndMatrices) {
    ToneRanges ranges;
    ranges.shadow = 0.1f;
    ranges.midtone = 0.5f;
    ranges.highlight = 0.9f;
    const float one[4] = {1, 1, 1, 1}, two[4] = {2, 2, 2, 2}, half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Luma exactly at the centre: midtone weight 1, nothing else.
    auto out = OnRow({{0.5f, 0.5f, 0.5f, 1.0f}, {0.05f, 0.05f, 0.05f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}},
                     [&](const KernelRegion& r) { ThreeCC(r, ranges, half, two, one, 1.0f); });
    // Luma 0.5 sits at the midtone centre, so the gain of 2 applies fully: 0.5 × 2 = 1.
    EXPECT_FLOAT_EQ(out[0].g, 1.0f);
    EXPECT_FLOAT_EQ(out[0].a, 2.0f) << "all four channels";
    // 0.05: shadow weight 0.5 (gain 0.5 -> 0.0375), then midtone weight 0.05 / 0.5 (of the source's luma).
    EXPECT_NEAR(out[1].r, 0.0375 * 1.1, 1e-6);
    // Strength 0 leaves even the negative and above-one samples untouched.
    out = OnRow(kSamples, [&](const KernelRegion& r) { ThreeCC(r, ranges, half, two, one, 0.0f); });
    for (size_t i = 0; i < kSamples.size(); ++i) EXPECT_FLOAT_EQ(out[i].b, kSamples[i].b) << "strength 0";

    // A 4x4 matrix stored flat, with the diagonal at 5i.
    double identity[16] = {};
    for (int i = 0; i < 4; ++i) identity[5 * i] = 1.0;
    out = OnRow(kSamples, [&](const KernelRegion& r) { ThreeSat(r, ranges, identity, identity, identity); });
    for (size_t i = 0; i < kSamples.size(); ++i) {
        // Identity matrices still clip negatives to 0, and the test expects alpha 1 for every
        // sample, including those with alpha 0.5 and 0.
        EXPECT_EQ(out[i].r, std::max(kSamples[i].r, 0.0f));
        EXPECT_EQ(out[i].b, std::max(kSamples[i].b, 0.0f));
        EXPECT_EQ(out[i].a, 1.0f);
    }
    // Element 4i + j weighs input i into output j: swap red and green in the midtones only.
    double swap[16] = {};
    // Entries 1 and 4 send red to green and green to red; 10 and 15 keep blue and alpha.
    swap[1] = swap[4] = swap[10] = swap[15] = 1.0;
    out = OnRow({{0.6f, 0.4f, 0.5f, 0.2f}}, [&](const KernelRegion& r) { ThreeSat(r, ranges, identity, swap, identity); });
    // Luma ≈ 0.4498 is below the midtone centre, so its weight y / 0.5 ≈ 0.8996 sets how far the
    // swap goes.
    const float y = 0.2126f * 0.6f + 0.7152f * 0.4f + 0.0722f * 0.5f, wm = y / 0.5f;
    EXPECT_NEAR(out[0].r, 0.6 + (0.4 - 0.6) * wm, 1e-6);
    EXPECT_NEAR(out[0].g, 0.4 + (0.6 - 0.4) * wm, 1e-6);
}

TEST(HueRotation, TurnsWrapsAndLeavesAlpha) {
    auto rotate = [](std::vector<FloatPixelRGBA> px, float shift) { return OnRow(px, [shift](const KernelRegion& r) { HueRotation(r, shift); }); };
    // Half a turn sends red to cyan; black and grey have no saturation and stay as they are.
    auto out = rotate({{1, 0, 0, 0.3f}, {0, 0, 0, 1}, {0.4f, 0.4f, 0.4f, 1}}, 0.5f);
    EXPECT_NEAR(out[0].r, 0.0, 1e-6);
    EXPECT_NEAR(out[0].g, 1.0, 1e-6);
    EXPECT_NEAR(out[0].b, 1.0, 1e-6);
    EXPECT_EQ(out[0].a, 0.3f);
    EXPECT_EQ(out[1].g, 0.0f);
    EXPECT_EQ(out[2].r, 0.4f);
    // A third of a turn: red to green; the whole turn and shifts beyond it come back.
    out = rotate({{1, 0, 0, 1}}, 1.0f / 3.0f);
    EXPECT_NEAR(out[0].g, 1.0, 1e-6);
    EXPECT_NEAR(out[0].r, 0.0, 1e-5);
    // Whole turns, negative ones included, must bring the colour back.
    for (float shift : {1.0f, -2.0f, 5.0f}) {
        out = rotate({{0.9f, 0.3f, 0.05f, 1}}, shift);
        EXPECT_NEAR(out[0].r, 0.9, 1e-5) << shift;
        EXPECT_NEAR(out[0].g, 0.3, 1e-5) << shift;
    }
    // Huge and infinite shifts finish (no stepping by one turn at a time).
    for (float shift : {1e30f, std::numeric_limits<float>::infinity()}) rotate({{0.9f, 0.3f, 0.05f, 1}}, shift);
    // Alpha is not written: a separate destination keeps its own.
    FloatBufferRGBA src, dst;
    Fill(src, 2, 1, FloatPixelRGBA{0.2f, 0.5f, 0.9f, 0.1f});
    Fill(dst, 2, 1, FloatPixelRGBA{0, 0, 0, 0.7f});
    // Writing into a separate destination shows whether the kernel touches alpha.
    HueRotation(KernelTest::Region(src, dst, 0, 0, 2, 1), 0.1f);
    EXPECT_EQ(dst.Row(0)[1].a, 0.7f);
}

TEST(HueRotation, ValuesAboveOneKeepTheirLevels) {
    // Lightness exactly 1 with colour: the saturation denominator 2 - max - min is 0. No NaN, and a
    // zero shift returns the pixel.
    const auto out = OnRow({{1.5f, 1.0f, 0.5f, 1.0f}, {0.5f, 1.5f, 0.5f, 1.0f}}, [](const KernelRegion& r) { HueRotation(r, 0.0f); });
    EXPECT_NEAR(out[0].r, 1.5, 1e-6);
    EXPECT_NEAR(out[0].g, 1.0, 1e-6);
    EXPECT_NEAR(out[0].b, 0.5, 1e-6);
    EXPECT_NEAR(out[1].g, 1.5, 1e-6);
}

TEST(PointCorrections, CrushPolarizerStripLightness) {
    const float noOffset[4] = {0, 0, 0, 0}, offset[4] = {0.05f, -0.02f, 0.0f, 9.0f};
    // Zero offset with exponent 1 must be bit-exact.
    auto out = OnRow(kSamples, [&](const KernelRegion& r) { Crush(r, noOffset, 1.0f); });
    for (size_t i = 0; i < kSamples.size(); ++i) EXPECT_EQ(std::memcmp(&out[i], &kSamples[i], 16), 0) << "identity";
    out = OnRow(kSamples, [&](const KernelRegion& r) { Crush(r, offset, 2.0f); });
    for (size_t i = 0; i < kSamples.size(); ++i) {
        const float* x = &kSamples[i].r;
        double want[4];
        // The reference takes the square root (1 over the exponent 2), adds the offset to colour
        // channels only, clamps at 1e-6 and squares. For red 0.18 that is (0.4243 + 0.05)^2 ≈
        // 0.225; alpha's offset of 9 is ignored.
        for (int c = 0; c < 4; ++c) want[c] = std::pow(std::max(std::sqrt(std::max<double>(x[c], 1e-6)) + (c < 3 ? offset[c] : 0.0), 1e-6), 2.0);
        ExpectPixelNear(out[i], want, 2e-6, "crush");
    }

    out = OnRow({{0.4f, 0.5f, 0.25f, 0.8f}}, [](const KernelRegion& r) { Polarizer(r, 0.3f, 0.75f); });
    // Each expectation has the form target + (input - target) × 0.25. Red 0.4 → 0.1 and alpha 0.8
    // → 0.2 both equal input × 0.25.
    EXPECT_NEAR(out[0].r, 0.1, 1e-7);
    EXPECT_NEAR(out[0].g, 0.3 + (0.5 - 0.3) * 0.25, 1e-7);
    EXPECT_NEAR(out[0].b, 0.175 + (0.25 - 0.175) * 0.25, 1e-7);
    EXPECT_NEAR(out[0].a, 0.2, 1e-7);

    out = OnRow(kSamples, [](const KernelRegion& r) { ThreeStrip(r, 0.0); });
    for (size_t i = 0; i < kSamples.size(); ++i) EXPECT_EQ(std::memcmp(&out[i], &kSamples[i], 16), 0) << "p = 1";
    out = OnRow({{0.005f, 0.01f, 0.002f, 1.0f}, {0.3f, 0.2f, 0.1f, 1.0f}}, [](const KernelRegion& r) { ThreeStrip(r, 1.0); });
    // For (0.3, 0.2, 0.1), min + max = 0.4, and the kernel scale makes L ≈ 1.111. Every channel,
    // alpha included, is multiplied by L^p / L. The expectations fit p = 0.5 for argument 1.
    const double darkGain = std::pow(0.05, 0.5) / 0.05, l = 0.4 * 2.7777777, gain = std::pow(l, 0.5) / l;
    EXPECT_NEAR(out[0].g, 0.01 * darkGain, 1e-6) << "min + max below 0.018: L = 0.05";
    EXPECT_NEAR(out[1].a, gain, 1e-6);
    out = OnRow({{0.3f, 0.2f, 0.1f, 1.0f}}, [](const KernelRegion& r) { ThreeStrip(r, -1.0); });
    EXPECT_NEAR(out[0].r, 0.3 * l, 1e-6) << "p = 2";

    FloatBufferRGBA src, dst;
    Fill(src, 3, 1, FloatPixelRGBA{0.2f, 0.9f, -0.1f, 0.3f});
    Fill(dst, 3, 1, FloatPixelRGBA{0, 0, 0, 0.6f});
    // Lightness is (max + min) / 2 = (0.9 - 0.1) / 2 = 0.4 in each colour channel.
    RGBToLightness(KernelTest::Region(src, dst, 0, 0, 3, 1));
    EXPECT_FLOAT_EQ(dst.Row(0)[2].g, 0.4f);
    EXPECT_EQ(dst.Row(0)[2].a, 0.6f) << "alpha not written";
}

TEST(Pop, MidtoneWindowAndBothModes) {
    // Unblurred pixels: a midtone, a shadow and a highlight (never changed), a bright HDR pixel.
    const std::vector<FloatPixelRGBA> sharp{{0.5f, 0.4f, 0.6f, 1.0f}, {0.04f, 0.03f, 0.02f, 1.0f}, {0.97f, 0.96f, 0.99f, 1.0f},
                                            {1.5f, 1.0f, 0.5f, 1.0f}};
    FloatBufferRGBA o, q;
    Fill(o, 4, 1, [&](int x, int) { return sharp[static_cast<size_t>(x)]; });
    // Blurred: lightness 0.3 in red, alpha 0.2.
    Fill(q, 4, 1, FloatPixelRGBA{0.3f, 0.35f, 0.25f, 0.2f});
    for (double b : {0.0, 0.8, -0.5}) {
        FloatBufferRGBA out;
        Fill(out, 4, 1, FloatPixelRGBA{});
        // The blurred image is the region's source, and the sharp one comes as a separate
        // argument.
        Pop(KernelTest::Region(q, out, 0, 0, 4, 1), o, b);
        // The shadow, highlight and HDR pixels must come out bit-identical for every b.
        for (int x = 1; x < 4; ++x) EXPECT_EQ(std::memcmp(&out.Row(0)[x], &sharp[static_cast<size_t>(x)], 16), 0) << "b " << b << " x " << x;
        const FloatPixelRGBA p = out.Row(0)[0];
        if (b == 0.0) {
            // Lightness 0.5 unchanged; alpha moves to the blurred alpha by the full window.
            EXPECT_NEAR(p.r, 0.5, 1e-6);
            EXPECT_NEAR(p.b, 0.6, 1e-6);
            EXPECT_NEAR(p.a, 0.2, 1e-6);
        } else if (b > 0.0) {
            // Lightness 0.5 pushed from the blurred 0.3: 0.5 + 0.2 x 0.6 = 0.62, saturation and hue kept.
            EXPECT_NEAR((std::max(p.b, p.r) + std::min(p.g, p.r)) * 0.5, 0.62, 1e-5);
        } else {
            // The colour difference between sharp and blurred, weighted 0.3, 0.59 and 0.11, is
            // (0.06 + 0.0295 + 0.0385) × 4 = 0.512. It weakens the pull to m ≈ 0.488 × 0.707 ×
            // 0.95 ≈ 0.328.
            const double diff = (0.3 * 0.2 + 0.59 * 0.05 + 0.11 * 0.35) * 4.0;
            const double m = (1.0 - std::min(diff, 1.0)) * std::sqrt(0.5) * 0.95;
            const double y = 0.2126 * 0.5 + 0.7152 * 0.4 + 0.0722 * 0.6;
            // The midtone window is 0 at luma 0.05 and 0.95, and 1 from 0.45 to 0.55. Here y ≈
            // 0.4357 gives w ≈ 0.964.
            const double w = std::clamp((y - 0.05) * 2.5000002, 0.0, 1.0) * std::clamp((y - 0.95) * -2.5000002, 0.0, 1.0);
            EXPECT_NEAR(p.r, 0.5 + (0.3 - 0.5) * m * w, 1e-6);
        }
    }
}

TEST(ColourKernels, SameBytesOnAnyThreadCountAndOnlyInsideTheRectangle) {
    FloatBufferRGBA src, sharp;
    auto fill = [](int x, int y) { return FloatPixelRGBA{x * 0.05f, y * 0.02f, 0.9f - x * 0.03f, 0.5f + y * 0.01f}; };
    Fill(src, 17, 41, fill);
    // Swapping x and y gives Pop a sharp image that differs from src at most pixels.
    Fill(sharp, 17, 41, [&](int x, int y) { return fill(y % 17, x); });
    LiftGammaGainParams p;
    p.lift[1] = 1.1f;
    p.gamma[0] = 0.7f;
    p.gamma[2] = 1.6f;
    p.encodingGamma = 2.2f;
    p.strength = 0.8f;
    const float gain[4] = {1.1f, 0.9f, 1.0f, 1.0f}, offset[4] = {0.02f, 0.0f, -0.01f, 0.0f};
    double m[16] = {};
    // Mixed positive and negative entries, so the matrix result is not symmetric in its inputs.
    for (int i = 0; i < 16; ++i) m[i] = 0.1 * i - 0.5;
    const std::function<void(const KernelRegion&)> kernels[] = {
        [&](const KernelRegion& r) { LiftGammaGain(r, false, p); },
        [&](const KernelRegion& r) { LiftGammaGain2(r, p); },
        [&](const KernelRegion& r) { ThreeCC(r, ToneRanges{}, gain, gain, gain, 0.7f); },
        [&](const KernelRegion& r) { ThreeSat(r, ToneRanges{}, m, m, m); },
        [&](const KernelRegion& r) { HueRotation(r, 0.3f); },
        [&](const KernelRegion& r) { Crush(r, offset, 1.4f); },
        [&](const KernelRegion& r) { Polarizer(r, 0.4f, 0.6f); },
        [&](const KernelRegion& r) { ThreeStrip(r, 0.5); },
        [&](const KernelRegion& r) { RGBToLightness(r); },
        [&](const KernelRegion& r) { Pop(r, sharp, 0.7); },
        [&](const KernelRegion& r) { Pop(r, sharp, -0.7); },
    };
    for (const auto& k : kernels) KernelTest::ExpectThreadIndependentAndConfined(src, k);
}

}  // namespace
