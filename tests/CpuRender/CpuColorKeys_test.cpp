/*
 * Checks the colour-keying kernels of CpuRender against double-precision reference formulas
 * written here: a textbook HSL pair, a trapezoid range weight and a rebuilt ranged-HSL pipeline. A
 * table of cases pairs each kernel call with a per-pixel expectation and a tolerance. Each case
 * runs on a fresh 7x5 source into a destination prefilled with 9s, and then every pixel is
 * compared. Further tests pin the keyer's hard-window edges, PowerKey mode combinations, the skin
 * overlay's grid painting, and that thread count and partial regions leave results unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CpuRender/CpuKeys.h"
#include "platform/imaging/ParallelRows.h"
#include "tests/support/FloatImageFixture.h"

namespace {

using Fixture::Near;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Rec. 709 luma weights, which the threshold expectations below use to measure brightness.
double Luma(const FloatPixelRGBA& p) { return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b; }

// Textbook HSL (hue from the maximum channel), written independently of the kernels' sextant tests.
void Hsl(double r, double g, double b, double& h, double& s, double& l) {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    h = s = 0.0;
    l = mx;
    // Black and greys stop here with hue and saturation 0. Their lightness is the shared channel
    // value, which equals (max + min) / 2 for them, and the early return avoids dividing by d = 0.
    if (mx == 0.0 || d == 0.0) return;
    l = (mx + mn) / 2;
    // For the skin colour (0.8, 0.52, 0.35): d = 0.45 and l = 0.575, so the second branch gives s
    // = 0.45 / 0.85 ≈ 0.529.
    s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    // Adding 6 before fmod keeps a red-sector hue positive when blue exceeds green: (1, 0, 0.5)
    // gives (-0.5 + 6) mod 6 / 6 ≈ 0.917.
    if (mx == r) h = std::fmod((g - b) / d + 6.0, 6.0) / 6;
    else if (mx == g) h = ((b - r) / d + 2) / 6;
    else h = ((r - g) / d + 4) / 6;
}
void Rgb(double h, double s, double l, double out[3]) {
    // c is chroma, hp picks the sextant and x is the middle component. Example: h 0.5, s 1, l 0.5
    // gives c = 1, hp = 3 and x = 1, so the hp < 4 branch returns cyan (0, 1, 1).
    const double c = (1 - std::fabs(2 * l - 1)) * s, hp = h * 6, x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1)), m = l - c / 2;
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    out[0] = r + m, out[1] = g + m, out[2] = b + m;
}

// Trapezoid weight with ramps p0..p1 and p2..p3. A ramp narrower than 0.001 becomes a hard step,
// where c exactly at p0 weighs 1. With hueR, c = 0.1 gives 0.5, c = 0.3 gives 1 and c = 0.6 gives
// 0.5.
double RangeWeight(double c, const CpuRender::KeyRange& k) {
    if (c < k.p2) return k.p1 - k.p0 < 0.001 ? (c < k.p0 ? 0 : 1) : Clamp01((c - k.p0) / (k.p1 - k.p0));
    return k.p3 - k.p2 < 0.001 ? (c > k.p3 ? 0 : 1) : Clamp01((k.p3 - c) / (k.p3 - k.p2));
}

// One kernel under test: run applies it to a region, and expect writes the wanted four channels
// from the source pixel and the destination's prior value.
struct Case {
    std::string name;
    std::function<void(const KernelRegion&)> run;
    std::function<void(const FloatPixelRGBA& in, FloatPixelRGBA& dstBefore, float out[4])> expect;
    // Tolerance handed to Near; cases whose float math drifts further from the double reference
    // loosen it.
    float tol = 2e-5f;
};

// Keys produce a single weight, so it lands in all four channels, alpha included.
void Fill(float out[4], double v) { out[0] = out[1] = out[2] = out[3] = static_cast<float>(v); }

// The per-hue table: hue shifted by 0.05, saturation halved, lightness up by 30 %.
std::vector<float> MakeTable() {
    // Three planes of kHslHueSteps entries each, which the lookups below index as hue, saturation
    // and lightness with a stride of 8192.
    std::vector<float> t(3 * CpuRender::kHslHueSteps, 0.0f);
    for (int i = 0; i < CpuRender::kHslHueSteps; ++i) {
        // fmod wraps the shifted hue, so entry 8000 becomes 0.9765625 + 0.05 - 1 = 0.0265625.
        t[0 * 8192 + i] = std::fmod(i / 8192.0f + 0.05f, 1.0f);
        t[1 * 8192 + i] = -0.5f;
        t[2 * 8192 + i] = 0.3f;
    }
    return t;
}

TEST(CpuColorKeys, EveryKernelMatchesItsFormulaOnEveryPixel) {
    // Static so the captureless lambdas in the case list can reach the table without capturing it;
    // zero and some are static for the same reason.
    static const std::vector<float> table = MakeTable();
    static FloatBufferRGBA outside;
    Fixture::Make(outside, 7, 5, [](int x, int y) { return FloatPixelRGBA{0.1f * x, 0.2f * y, 0.3f, 0.9f}; });
    // satR has a zero-width upper ramp, making it a hard edge at 1, and lumR's upper corner 1.2
    // lies past any lightness of 1.
    const CpuRender::KeyRange hueR{0.05f, 0.15f, 0.5f, 0.7f}, satR{0.0f, 0.2f, 1.0f, 1.0f}, lumR{0.1f, 0.3f, 0.6f, 1.2f};
    static const double zero[8] = {}, some[8] = {0, 0, 1, 0, 0, 0, 0, 0};

    // Reference ranged-HSL: an optional hue remap, then conversion to linear light with exponent
    // 2.2, a pull of saturation toward luma, a lightness boost masked by distance from grey, and a
    // return with exponent 1/2.2.
    auto rangedHsl = [](const FloatPixelRGBA& x, float out[4], bool hue, bool sat, bool lum, float offset) {
        const double gm = 2.2;
        // Dividing by the largest channel, but never by less than 1, keeps the HSL input within
        // [0, 1]. For example, (1.5, 0.5, 0.25) is keyed as (1, 0.333, 0.167) and rescaled by 1.5
        // after the hue stage.
        double w = std::max({double(x.r), double(x.g), double(x.b), 1.0}), h, s, l;
        Hsl(x.r / w, x.g / w, x.b / w, h, s, l);
        // The clamp stops h = 1 from indexing past entry 8191.
        const int i = std::clamp(int(h * 8192), 0, 8191);
        double e[4] = {x.r, x.g, x.b, x.a};
        if (hue) {
            double hh = offset + table[0 * 8192 + i];
            while (hh < 0) hh += 1;
            while (hh > 1) hh -= 1;
            Rgb(hh, s, l, e);
            for (int c = 0; c < 3; ++c) e[c] *= w;
            // The expectation has alpha end at 0 whenever the hue stage runs.
            e[3] = 0;
        }
        // Negative channels become 0 instead of giving NaN from pow.
        for (double& v : e) v = v > 0 ? std::pow(v, gm) : 0.0;
        const double y = 0.2126 * e[0] + 0.7152 * e[1] + 0.0722 * e[2];
        if (sat)
            for (double& v : e) v = y + (v - y) * 0.5;
        if (lum) {
            // q is luma back in encoded space, and r0 scales the mask window. At q = 0.5, r0 =
            // 1.25, so the mask is 0 below a distance of 0.05 and 1 from 0.15 upward.
            const double q = std::pow(y, 1 / gm), r0 = q * 0.5 + 1;
            const double d = std::sqrt((x.r - q) * (x.r - q) + (x.g - q) * (x.g - q) + (x.b - q) * (x.b - q));
            const double m = d >= 0.12 * r0 ? 1.0 : Clamp01((d - 0.04 * r0) / (0.08 * r0));
            for (double& v : e) v *= m * 0.3 + 1;
        }
        for (int c = 0; c < 4; ++c) out[c] = float(std::pow(std::max(e[c], 0.0), 1 / gm));
    };

    const std::vector<Case> cases = {
        {"Keyer",
         [&](const KernelRegion& r) { CpuRender::Keyer(r, 0.1f, hueR, satR, lumR, 0, false); },
         [&](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) {
             double h, s, l;
             Hsl(p.r, p.g, p.b, h, s, l);
             // The 0.1 hue offset wraps back into [0, 1] before the window is applied.
             h += 0.1;
             if (h > 1) h -= 1;
             Fill(o, RangeWeight(h, hueR) * RangeWeight(s, satR) * RangeWeight(l, lumR));
         }},
        {"KeyClip",
         [](const KernelRegion& r) { CpuRender::KeyClip(r, 0.2f, 0.7f); },
         [](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) {
             const float in[4] = {p.r, p.g, p.b, p.a};
             for (int c = 0; c < 4; ++c) o[c] = float(Clamp01((in[c] - 0.2) / 0.5));
         }},
        {"KeyClipNarrow",
         [](const KernelRegion& r) { CpuRender::KeyClip(r, 0.5f, 0.4f); },
         [](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) {
             const float in[4] = {p.r, p.g, p.b, p.a};
             // With high (0.4) below low (0.5), the expectation is a ramp 0.01 wide starting at
             // low.
             for (int c = 0; c < 4; ++c) o[c] = float(Clamp01((in[c] - 0.5) / 0.01));
         },
         1e-4f},
        {"HighlightThreshold",
         [](const KernelRegion& r) { CpuRender::HighlightThreshold(r, 0.4f); },
         [](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) { Fill(o, Clamp01((Luma(p) - 0.4) / 0.4)); }},
        {"MidtoneThreshold",
         [](const KernelRegion& r) { CpuRender::MidtoneThreshold(r, 0.4f); },
         [](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) {
             const double y = Luma(p);
             // A triangle peaking at the threshold: with 0.4, luma 0.2 gives 0.5 and luma 0.7
             // gives (1 - 0.7) / 0.6 = 0.5.
             Fill(o, Clamp01(y <= 0.4 ? y / 0.4 : (1 - y) / 0.6));
         }},
        {"MidtoneThresholdAboveOne",
         [](const KernelRegion& r) { CpuRender::MidtoneThreshold(r, 1.0f); },
         [](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) { Fill(o, Luma(p) <= 1 ? Clamp01(Luma(p)) : 0.0); }},
        {"ShadowThreshold",
         [](const KernelRegion& r) { CpuRender::ShadowThreshold(r, 0.5f); },
         [](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) { Fill(o, Clamp01((0.5 - Luma(p)) / 0.5)); }},
        {"ShadowThresholdZeroIsTiny",
         [](const KernelRegion& r) { CpuRender::ShadowThreshold(r, 0.0f); },
         [](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) { Fill(o, Clamp01((0.0001 - Luma(p)) / 0.0001)); },
         1e-3f},
        {"RangedHSLIdentity",
         [](const KernelRegion& r) { CpuRender::RangedHSL(r, 0.0f, zero, zero, zero, table.data(), 2.2f); },
         [](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) {
             const float in[4] = {p.r, p.g, p.b, p.a};
             // Zero bands keep the pixel, with negative channels clipped to 0.
             for (int c = 0; c < 4; ++c) o[c] = std::max(in[c], 0.0f);
         },
         1e-5f},
        {"RangedHSLAllStages",
         [](const KernelRegion& r) { CpuRender::RangedHSL(r, 0.02f, some, some, some, table.data(), 2.2f); },
         [&](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) { rangedHsl(p, o, true, true, true, 0.02f); },
         2e-4f},
        {"RangedHSLSaturationOnly",
         [](const KernelRegion& r) { CpuRender::RangedHSL(r, 0.0f, zero, some, zero, table.data(), 2.2f); },
         [&](const FloatPixelRGBA& p, FloatPixelRGBA&, float o[4]) { rangedHsl(p, o, false, true, false, 0.0f); },
         1e-4f},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatBufferRGBA src, dst;
        // Buffers are rebuilt per case so one kernel's output never feeds the next; the 9s in dst
        // make any pixel left unwritten fail.
        Fixture::Make(src, 7, 5, Fixture::Varied);
        Fixture::Make(dst, 7, 5, [](int, int) { return FloatPixelRGBA{9, 9, 9, 9}; });
        c.run(Fixture::Whole(src, dst));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                float want[4];
                FloatPixelRGBA before{9, 9, 9, 9};
                c.expect(src.Row(y)[x], before, want);
                EXPECT_TRUE(Near(dst.Row(y)[x], want, c.tol)) << "at " << x << ", " << y;
            }
    }
}

TEST(CpuColorKeys, KeyerCutsHardOnNarrowRangesAndKeysGreyAtHueZero) {
    FloatBufferRGBA img;
    // Hue 0 (red), 1/3 (green), grey (hue 0, saturation 0).
    Fixture::Make(img, 3, 1, [](int x, int) {
        return x == 0 ? FloatPixelRGBA{1, 0, 0, 1} : x == 1 ? FloatPixelRGBA{0, 1, 0, 1} : FloatPixelRGBA{0.5f, 0.5f, 0.5f, 1};
    });
    // A hard-edged hue window exactly from 1/3 to 1/2, any saturation and lightness.
    CpuRender::Keyer(Fixture::Whole(img, img), 0.0f, {1.0f / 3, 1.0f / 3, 0.5f, 0.5f}, {-1, -1, 2, 2}, {-1, -1, 2, 2}, 0, false);
    // Red has hue 0, below p0 = 1/3, so it weighs 0.
    EXPECT_EQ(img.Row(0)[0].r, 0.0f);
    EXPECT_EQ(img.Row(0)[1].r, 1.0f) << "a component exactly at p0 has rising weight 1";
    EXPECT_EQ(img.Row(0)[2].a, 0.0f) << "grey has hue 0, outside the window";
}

TEST(CpuColorKeys, PowerKeyModes) {
    // d (alpha) 0.5, e (green) 0.25, key (red) 0.8; inside 1, outside 0, so the result is the mix factor.
    struct Row {
        int keyMode, maskMode;
        bool invert;
        double m;
    };
    // d3 combines d and e as a screen: 1 - 0.5 × 0.75 = 0.625. In the table, for example, mode 0
    // expects 0.8 × 0.5 = 0.4 and mode 5 expects 1 - 0.2 × 0.5 = 0.9.
    const double k = 0.8, e = 0.25, d = 0.5, d3 = 1 - (1 - d) * (1 - e);
    const Row rows[] = {
        {0, 0, false, k * d},         {1, 0, false, k},           {2, 0, false, d},
        {3, 0, false, k * (1 - d)},   {4, 0, false, d * (1 - k)}, {5, 0, false, 1 - (1 - k) * (1 - d)},
        {1, 1, false, 1 - (1 - e) * (1 - k)}, {1, 2, false, k * e}, {0, 3, false, k * d3},
        {1, 0, true, 1 - k},          {2, 3, true, d3},           {7, 0, false, k},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.keyMode << "/" << r.maskMode << "/" << r.invert);
        FloatBufferRGBA inside, outside, dst;
        Fixture::Make(inside, 2, 2, [](int, int) { return FloatPixelRGBA{1, 1, 1, 1}; });
        Fixture::Make(outside, 2, 2, [](int, int) { return FloatPixelRGBA{0, 0, 0, 0}; });
        Fixture::Make(dst, 2, 2, [&](int, int) { return FloatPixelRGBA{float(k), float(e), 0.0f, float(d)}; });
        // inside is the region's source and outside goes by pointer; with 1 and 0 there, each
        // output channel equals the mix factor.
        CpuRender::PowerKey(Fixture::Whole(inside, dst), &outside, r.keyMode, r.maskMode, r.invert);
        const float want[4] = {float(r.m), float(r.m), float(r.m), float(r.m)};
        EXPECT_TRUE(Near(dst.Row(1)[1], want, 1e-6f));
    }
}

TEST(CpuColorKeys, SkinOverlayPaintsOnlySkinOnTheGrid) {
    // Working width 640: column lines every 10 pixels, 1.28 wide; rows with aspect 2 every 20.
    const FloatPixelRGBA skin{0.8f, 0.52f, 0.35f, 1.0f}, blue{0.1f, 0.2f, 0.8f, 1.0f};
    FloatBufferRGBA src, dst;
    Fixture::Make(src, 24, 4, [&](int x, int) { return x == 23 ? blue : skin; });
    Fixture::Make(dst, 24, 4, [](int, int) { return FloatPixelRGBA{}; });
    CpuRender::SkinOverlay(Fixture::Whole(src, dst), 640, 480, 2.0);
    double h, s, l;
    Hsl(skin.r, skin.g, skin.b, h, s, l);
    // Reference skin weight of the source colour, built from its hue and lightness.
    const double sk = std::max(1 - std::fabs(h - 0.068) * 66.66667, 0.0) * std::min(6.6666665 * l, 1.0) * Clamp01(1 - (l - 0.85) * 6.666668);
    // The skin colour must weigh strongly, or the painted expectations could not tell the grid
    // lines apart.
    ASSERT_GT(sk, 0.5);
    auto painted = [&](double grid) {
        // A pixel on a line moves toward (1, 104/255, 0) by grid × 0.5 × skin weight, where grid
        // is the pixel's line coverage.
        const double k = grid * 0.5 * sk;
        return std::vector<float>{float(skin.r + (1 - skin.r) * k), float(skin.g + (104.0 / 255 - skin.g) * k),
                                  float(skin.b - skin.b * k), 1.0f};
    };
    auto at = [&](int x, int y) {
        const FloatPixelRGBA p = dst.Row(y)[x];
        return std::vector<float>{p.r, p.g, p.b, p.a};
    };
    auto near = [](std::vector<float> a, std::vector<float> b) {
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a[c] - b[c]) > 1e-5f) return false;
        return true;
    };
    EXPECT_TRUE(near(at(0, 0), painted(1.0))) << "row 0 is a grid row";
    EXPECT_TRUE(near(at(5, 1), painted(1.0))) << "the row line is 2.56 rows wide";
    EXPECT_TRUE(near(at(5, 3), painted(0.0))) << "off the lines";
    EXPECT_TRUE(near(at(10, 3), painted(1.0)));
    EXPECT_TRUE(near(at(11, 3), painted(0.28))) << "the line ends 0.28 into column 11";
    EXPECT_TRUE(near(at(20, 3), painted(1.0)));
    // dst started at zero, so this checks that non-skin pixels are copied from the source and not
    // skipped.
    EXPECT_TRUE(near(at(23, 0), {blue.r, blue.g, blue.b, blue.a})) << "not skin";
}

TEST(CpuColorKeys, ThreadCountAndPartialRegionDoNotChangeResults) {
    // Only the second band entry is nonzero.
    const double bands[8] = {0, 0.5, 0, 0, 0, 0, 0, 0};
    static const std::vector<float> table = MakeTable();
    FloatBufferRGBA src;
    // A 37x23 source tiled with the 7x5 Varied pattern.
    Fixture::Make(src, 37, 23, [](int x, int y) { return Fixture::Varied(x % 7, y % 5); });
    // RangedHSL and Keyer run in the same region call, so the helper checks the pair together.
    Fixture::ExpectThreadIndependentAndConfined(src, 3, 2, 30, 21, 5, [&](KernelRegion& r) {
        CpuRender::RangedHSL(r, 0.1f, bands, bands, bands, table.data(), 2.2f);
        CpuRender::Keyer(r, 0.1f, {0, 0.1f, 0.4f, 0.6f}, {0, 0, 1, 1}, {0, 0, 1, 1}, 0, false);
    });
}

}  // namespace
