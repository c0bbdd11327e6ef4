/*
 * Checks the CPU weight kernels GradMul, Gradient, SpotMul and Vignette, along with the shape
 * curve, film grain and grain noise, against double-precision formulas written here. Clamp01,
 * Shape, LinearWeight and RadialWeight rebuild each pixel's weight. Each Case pairs a lambda that
 * runs a kernel over a whole 7 by 5 image with one that computes the expected pixel from its
 * source, and the two are compared in float within a small tolerance. The remaining tests compare
 * bytes: across thread counts, between kept and fresh shape tables, within clamped runs, and
 * against the std::minstd_rand0 stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CpuRender/CpuWeights.h"
#include "platform/imaging/ParallelRows.h"
#include "tests/support/FloatImageFixture.h"
#include "tests/support/KernelTestImages.h"

namespace {

using Fixture::Near;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A piecewise power curve through (0, 0), (k, k) and (1, 1). Below the knee k it is k (w/k)^q, and
// above it the mirror image. q grows as k moves away from 0.5: k 0.5 gives q 2.5 and k 0.3 gives
// 3.5. k must lie strictly between 0 and 1, since the two sides divide by k and 1 - k; the callers
// here keep it within 0.001 to 0.999.
double Shape(double w, double k) {
    const double q = std::fabs(k - 0.5) * 5 + 2.5;
    return w <= k ? k * std::pow(w / k, q) : 1 - (1 - k) * std::pow((1 - w) / (1 - k), q);
}

// Projects the pixel onto the line from (x0, y0) to (x1, y1), with x distances stretched by a. The
// weight is 1 at the start and 0 at the end and beyond, clamped. For a line from (0, 0) to (4, 0)
// with a of 1, pixel x 1 gives 1 - 4/16 = 0.75. A start equal to the end gives weight 1
// everywhere.
double LinearWeight(int x, int y, double x0, double y0, double x1, double y1, double a) {
    const double dx = (x1 - x0) * a, dy = y1 - y0, len2 = dx * dx + dy * dy;
    if (len2 == 0) return 1;
    return Clamp01(1 - (dx * (x - x0) * a + dy * (y - y0)) / len2);
}

// Takes the distance from the centre, with x stretched by a, over a radius floored at 0.1.
// Softness is floored at 0.01; below 1 it steepens the falloff into a flat top. With radius 40 and
// softness 0.5, 20 pixels out gives (1 - 0.5) x 2 = 1, and 30 pixels out gives 0.5. A softness of
// 1 or more leaves the weight at 1 - r.
double RadialWeight(int x, int y, double cx, double cy, double radius, double a, double soft) {
    const double r = std::hypot((x - cx) * a, y - cy) / std::max(radius, 0.1);
    soft = std::max(soft, 0.01);
    return Clamp01((1 - Clamp01(r)) * (soft < 1 ? 1 / soft : 1));
}

// run applies the kernel to a region; expect writes the pixel that the kernel should produce from
// source pixel p at (x, y).
struct Case {
    std::string name;
    std::function<void(const KernelRegion&)> run;
    std::function<void(int x, int y, const double p[4], double o[4])> expect;
};

TEST(CpuBlurWeights, EverySpatialKernelMatchesItsFormulaOnEveryPixel) {
    // The float copies go to the kernels and the double copies to the formulas. Gain's alpha of 0
    // and colour's alpha of 0.8 make the alpha channel change as well.
    static const float gain[4] = {2.0f, 0.5f, 1.5f, 0.0f}, colour[4] = {0.2f, 0.6f, 1.0f, 0.8f};
    const double g[4] = {2.0, 0.5, 1.5, 0.0}, col[4] = {0.2, 0.6, 1.0, 0.8};
    // Blends by strength s: s 1 gives q, s 0 gives p, and s 0.8 gives 0.8 q + 0.2 p.
    auto mix = [](const double p[4], const double q[4], double s, double o[4]) {
        for (int c = 0; c < 4; ++c) o[c] = q[c] + (p[c] - q[c]) * (1 - s);
    };
    const std::vector<Case> cases = {
        {"GradMul",
         [&](const KernelRegion& r) { CpuRender::GradMul(r, 1.0f, 1.5f, 5.5f, 3.0f, 1.3f, 0.3f, 0.8f, gain); },
         [&](int x, int y, const double p[4], double o[4]) {
             const double s = Shape(LinearWeight(x, y, 1, 1.5, 5.5, 3, 1.3), 0.3);
             double q[4];
             // Gain is applied in proportion to the shaped weight: weight 1 gives g p, and weight
             // 0 leaves p.
             for (int c = 0; c < 4; ++c) q[c] = p[c] + (g[c] * p[c] - p[c]) * s;
             mix(p, q, 0.8, o);
         }},
        {"Gradient",
         [&](const KernelRegion& r) { CpuRender::Gradient(r, 6.0f, 0.0f, 0.0f, 4.0f, 1.0f, 0.7f, 1.0f, colour); },
         [&](int x, int y, const double p[4], double o[4]) {
             const double s = Shape(LinearWeight(x, y, 6, 0, 0, 4, 1.0), 0.7);
             // Where the weight is 1 the pixel is multiplied by the colour, and where it is 0 the
             // pixel is kept; with strength 1 no mix follows.
             for (int c = 0; c < 4; ++c) o[c] = (s * (col[c] - 1) + 1) * p[c];
         }},
        {"SpotMul",
         [&](const KernelRegion& r) { CpuRender::SpotMul(r, 3.0f, 2.0f, 3.5f, 0.9f, 0.6f, 0.5f, 0.75f, gain); },
         [&](int x, int y, const double p[4], double o[4]) {
             const double s = Shape(RadialWeight(x, y, 3, 2, 3.5, 0.9, 0.6), 0.5);
             double q[4];
             for (int c = 0; c < 4; ++c) q[c] = p[c] + (g[c] * p[c] - p[c]) * s;
             mix(p, q, 0.75, o);
         }},
        {"SpotMulSmallestRadiusAndKnee",
         [&](const KernelRegion& r) { CpuRender::SpotMul(r, 2.0f, 2.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, gain); },
         [&](int x, int y, const double p[4], double o[4]) {
             // Radius 0, softness 0 and knee 0 are expected to act as 0.1, 0.01 and 0.001. Only
             // the centre pixel (2, 2) gets weight 1; every other pixel lies at least 10 radii out
             // and keeps p.
             const double s = Shape(RadialWeight(x, y, 2, 2, 0.1, 1, 0.01), 0.001);
             for (int c = 0; c < 4; ++c) o[c] = p[c] + (g[c] * p[c] - p[c]) * s;
         }},
        {"VignetteLinearFalloff",
         [&](const KernelRegion& r) { CpuRender::Vignette(r, 3.5f, 2.5f, 4.0f, 1.1f, 2.0f, 0.4f, 0.9f, colour); },
         [&](int x, int y, const double p[4], double o[4]) {
             // This is the reverse of Gradient: weight 1 keeps the pixel, and weight 0 multiplies
             // it by the colour. Softness 2 is passed to the kernel, but any softness of 1 or more
             // leaves the falloff linear, so the formula uses 1.
             const double s = Shape(RadialWeight(x, y, 3.5, 2.5, 4, 1.1, 1.0), 0.4);
             double q[4];
             for (int c = 0; c < 4; ++c) q[c] = (s * (1 - col[c]) + col[c]) * p[c];
             mix(p, q, 0.9, o);
         }},
        {"GradMulStartIsEnd",
         [&](const KernelRegion& r) { CpuRender::GradMul(r, 2.0f, 2.0f, 2.0f, 2.0f, 1.0f, 0.5f, 1.0f, gain); },
         [&](int, int, const double p[4], double o[4]) {
             // With start equal to end the line weight is 1 everywhere, and Shape(1) is 1, so
             // every pixel takes the full gain.
             for (int c = 0; c < 4; ++c) o[c] = g[c] * p[c];
         }},
        {"StrengthZero",
         [&](const KernelRegion& r) { CpuRender::Vignette(r, 0.0f, 0.0f, 2.0f, 1.0f, 0.5f, 0.5f, 0.0f, colour); },
         [&](int, int, const double p[4], double o[4]) { std::copy(p, p + 4, o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatBufferRGBA src, dst;
        Fixture::Make(src, 7, 5, Fixture::Varied);
        // The target starts at 9 in every channel, so any pixel the kernel leaves unwritten shows
        // up.
        Fixture::Make(dst, 7, 5, [](int, int) { return FloatPixelRGBA{9, 9, 9, 9}; });
        c.run(Fixture::Whole(src, dst));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const FloatPixelRGBA s = src.Row(y)[x];
                const double p[4] = {s.r, s.g, s.b, s.a};
                double o[4];
                c.expect(x, y, p, o);
                const float want[4] = {float(o[0]), float(o[1]), float(o[2]), float(o[3])};
                EXPECT_TRUE(Near(dst.Row(y)[x], want, 2e-5f)) << "at " << x << ", " << y;
            }
    }
}

// The curve is read from a table: over the whole argument range, around the knee and at the ends,
// it stays within its stated 1.2e-6 of the exact power, and its ends and knee are where they belong.
TEST(CpuBlurWeights, ShapeCurveIsWithinItsStatedAccuracyEverywhere) {
    constexpr int kCount = 100001;
    std::vector<float> w(kCount), s(kCount);
    // Knees 0 and 1 are expected to act as 0.001 and 0.999, the same clamp kk gives the formula.
    for (float k : {0.001f, 0.05f, 0.2f, 0.37f, 0.5f, 0.63f, 0.8f, 0.999f, 0.0f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "knee " << k);
        const double kk = std::clamp(double(k), 0.001, 0.999);
        // The even samples cover 0 to 1 in steps of 1e-5. The first 2000 are then replaced by
        // samples 1e-6 apart, from kk - 0.001 to just under kk + 0.001.
        for (int i = 0; i < kCount; ++i) w[i] = float(i) / (kCount - 1);
        // Dense around the knee, where both sides meet.
        for (int i = 0; i < 2000; ++i) w[i] = std::clamp(float(kk) + (i - 1000) * 1e-6f, 0.0f, 1.0f);
        CpuRender::ShapeCurve(w.data(), kCount, k, s.data());
        double worst = 0;
        for (int i = 0; i < kCount; ++i) worst = std::max(worst, std::fabs(s[i] - Shape(std::clamp(double(w[i]), 0.0, 1.0), kk)));
        EXPECT_LE(worst, 1.2e-6);
        // 0 and 1 must map exactly to themselves, and the knee must map to itself within 1e-6.
        const float ends[3] = {0.0f, 1.0f, float(kk)};
        float shaped[3];
        CpuRender::ShapeCurve(ends, 3, k, shaped);
        EXPECT_EQ(shaped[0], 0.0f);
        EXPECT_EQ(shaped[1], 1.0f);
        EXPECT_NEAR(shaped[2], kk, 1e-6);
    }
}

// Each thread keeps the tables of the last few knees it shaped with: a knee asked again, while kept
// and after others pushed it out, shapes the bytes it shaped the first time.
TEST(CpuBlurWeights, KeptShapeTablesShapeAsFreshOnes) {
    std::vector<float> w(300);
    for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(i) / 299.0f;
    std::vector<std::pair<float, std::vector<float>>> first;
    // Knee 0.3 comes four times, and 0.7 and 0.9 twice each, with other knees between. Keys
    // compare as exact floats, so 0.0 is kept apart from 0.001.
    for (float k : {0.3f, 0.7f, 0.3f, 0.001f, 0.5f, 0.9f, 0.2f, 0.3f, 0.7f, 0.0f, 0.3f, 0.9f}) {
        std::vector<float> shaped(w.size());
        CpuRender::ShapeCurve(w.data(), static_cast<int>(w.size()), k, shaped.data());
        const auto seen = std::find_if(first.begin(), first.end(), [k](const auto& f) { return f.first == k; });
        if (seen == first.end())
            first.emplace_back(k, shaped);
        else
            EXPECT_EQ(0, std::memcmp(seen->second.data(), shaped.data(), shaped.size() * sizeof(float))) << "knee " << k;
    }
}

TEST(CpuBlurWeights, FilmGrainMatchesItsFormula) {
    FloatBufferRGBA src, grain, dst;
    Fixture::Make(src, 7, 5, Fixture::Varied);
    Fixture::Make(src, 7, 5, [](int x, int y) {
        FloatPixelRGBA p = Fixture::Varied(x, y);
        if (x == 6) p = {1.2f, 1.1f, 1.3f, 1.0f};  // luma above 1: no grain with highlight amount 1
        return p;
    });
    Fixture::Make(grain, 7, 5, [](int x, int y) { return FloatPixelRGBA{0.3f - 0.1f * x, 0.05f * y, -0.2f, 0.1f}; });
    Fixture::Make(dst, 7, 5, [](int, int) { return FloatPixelRGBA{}; });
    const double amp[4] = {0.5, 0.8, 1.2, 1.0};
    struct Row {
        float sa, so, ha, hp;
    };
    for (const Row& r : {Row{0.7f, 0.3f, 1.0f, 0.6f}, Row{1.0f, 0.0f, 0.5f, 1.0f}}) {
        const float a[4] = {0.5f, 0.8f, 1.2f, 7.0f};
        CpuRender::FilmGrain(Fixture::Whole(src, dst), &grain, true, a, nullptr, r.sa, r.so, r.ha, r.hp);
        // so is floored at 0.001 and hp is capped at 0.999, so neither divisor below is zero.
        const double so = std::max(double(r.so), 0.001), hp = std::min(double(r.hp), 0.999);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const FloatPixelRGBA e = src.Row(y)[x], c = grain.Row(y)[x];
                // These are the Rec. 709 luma weights.
                const double lum = 0.2126 * e.r + 0.7152 * e.g + 0.0722 * e.b;
                // l is 1 at or above luma so and falls to 1 - sa at luma 0: with sa 0.7 and so
                // 0.3, luma 0 gives 0.3. o is 1 up to hp and 0 from luma 1, so q ranges from 1 -
                // ha up to 1.
                const double l = Clamp01(1 - (so - lum) * r.sa / so), o = Clamp01(1 - (lum - hp) / (1 - hp));
                const double q = Clamp01(r.ha * o * o * o + (1 - r.ha));
                const double ee[4] = {e.r, e.g, e.b, e.a}, cc[4] = {c.r, c.g, c.b, c.a};
                float want[4];
                // The grain acts as an exponent of 2, so a grain value with all weights at 1
                // shifts the pixel by that many stops.
                for (int ch = 0; ch < 4; ++ch) want[ch] = float(ee[ch] * std::exp2(cc[ch] * amp[ch] * l * l * q));
                EXPECT_TRUE(Near(dst.Row(y)[x], want, 2e-6f)) << "at " << x << ", " << y;
                // Column 6 has a luma of about 1.136, so o is 0. With ha at 1, q is 0, the
                // exponent is 0, and the red channel must come through bit for bit.
                if (x == 6 && r.ha == 1.0f) {
                    EXPECT_EQ(dst.Row(y)[x].r, e.r);
                }
            }
    }
    Fixture::Make(grain, 7, 5, [](int, int) { return FloatPixelRGBA{}; });
    const float ones[4] = {1, 1, 1, 1};
    // An all-zero grain makes every exponent 0, and exp2(0) is 1.
    CpuRender::FilmGrain(Fixture::Whole(src, dst), &grain, true, ones, nullptr, 1, 0.5f, 1, 0.5f);
    EXPECT_TRUE(Fixture::SameBytes(src, dst)) << "no grain, no change";
}

// Same bytes on 1 and 7 threads and in every vector build, nothing written outside the rectangle;
// the row is wide enough for full vectors and a tail.
TEST(CpuBlurWeights, ThreadCountBuildAndPartialRegionDoNotChangeResults) {
    FloatBufferRGBA src;
    // The 7 by 5 pattern repeats across the 47 by 41 image.
    Fixture::Make(src, 47, 41, [](int x, int y) { return Fixture::Varied(x % 7, y % 5); });
    const float g1[4] = {2, 1, 0.5f, 1}, g2[4] = {0.5f, 1, 2, 1};
    const std::function<void(const KernelRegion&)> kernels[] = {
        [&](const KernelRegion& r) { CpuRender::SpotMul(r, 20, 9, 12, 1.2f, 0.4f, 0.3f, 0.9f, g1); },
        [&](const KernelRegion& r) { CpuRender::Vignette(r, 30, 25, 18, 0.8f, 0.7f, 0.8f, 1.0f, g2); },
        [&](const KernelRegion& r) { CpuRender::Gradient(r, 0, 0, 40, 18, 0.9f, 0.6f, 0.7f, g2); },
        [&](const KernelRegion& r) { CpuRender::GradMul(r, 46, 3, 5, 38, 1.1f, 0.2f, 1.0f, g1); },
    };
    for (const auto& k : kernels) KernelTest::ExpectThreadIndependentAndConfined(src, k);
}

// Where a weight is clamped to 0 or 1 a whole run of lanes can skip the shape table; a pixel there
// gets the same bytes as one at the same weight in a run that goes through the table. One colour,
// so a pixel's result depends only on its weight; runs start at multiples of 16 columns.
TEST(CpuBlurWeights, ClampedWeightsGiveTheTablesBytesWhateverTheirNeighbours) {
    FloatBufferRGBA src;
    Fixture::Make(src, 200, 3, [](int, int) { return FloatPixelRGBA{0.4f, 0.7f, 0.2f, 0.9f}; });
    const float g[4] = {2, 1, 0.5f, 1};
    struct Clamped {
        const char* name;
        std::function<void(const KernelRegion&)> run;
        std::function<bool(int x)> atOne, atZero;
        int one, zero;  // columns at that weight in a run with unclamped weights
    };
    // The ramps: columns 100 to 140 for the lines; radius 40 around column 100, a flat top of radius
    // 20 (softness 0.5), for the spots.
    const std::vector<Clamped> cases = {
        {"Gradient", [&](const KernelRegion& r) { CpuRender::Gradient(r, 100, 1, 140, 1, 1.0f, 0.6f, 0.8f, g); },
         [](int x) { return x <= 100; }, [](int x) { return x >= 140; }, 100, 140},
        {"GradMul", [&](const KernelRegion& r) { CpuRender::GradMul(r, 100, 1, 140, 1, 1.0f, 0.3f, 1.0f, g); },
         [](int x) { return x <= 100; }, [](int x) { return x >= 140; }, 100, 140},
        {"Vignette", [&](const KernelRegion& r) { CpuRender::Vignette(r, 100, 1, 40, 1.0f, 0.5f, 0.4f, 0.9f, g); },
         [](int x) { return std::abs(x - 100) <= 19; }, [](int x) { return std::abs(x - 100) >= 41; }, 119, 141},
        {"SpotMul", [&](const KernelRegion& r) { CpuRender::SpotMul(r, 100, 1, 40, 1.0f, 0.5f, 0.7f, 1.0f, g); },
         [](int x) { return std::abs(x - 100) <= 19; }, [](int x) { return std::abs(x - 100) >= 41; }, 119, 141},
    };
    // On row 1 the lines' weight is 1 - (x - 100)/40: 1 up to column 100 and 0 from column 140.
    // The spots' weight is 2 (1 - |x - 100|/40): 1 within 20 columns and 0 from 40. Column 119
    // lies in run 112..127, which holds weights below 1 from column 121. Column 141 lies in run
    // 128..143, which holds weights above 0 up to column 139. Columns 100 and 140 likewise lie in
    // runs 96..111 and 128..143.
    for (const Clamped& c : cases) {
        FloatBufferRGBA out;
        KernelTest::RunOnCopy(src, out, 0, 0, src.width, src.height, c.run);
        const FloatPixelRGBA* row = out.Row(1);
        // 16 bytes is one RGBA float pixel. If the two reference columns matched, every comparison
        // below would pass whatever the kernel did.
        ASSERT_NE(std::memcmp(&row[c.one], &row[c.zero], 16), 0) << c.name << ": the two weights give one colour";
        for (int x = 0; x < src.width; ++x) {
            // Columns at a clamped weight must match their reference column; all other columns are
            // compared with themselves.
            const int same = c.atOne(x) ? c.one : c.atZero(x) ? c.zero : x;
            EXPECT_EQ(std::memcmp(&row[x], &row[same], 16), 0) << c.name << ", column " << x;
        }
    }
}

}  // namespace

// The grain noise is the minimal standard generator's one serial stream, row after row, whatever
// the thread count; each pixel takes one step.
TEST(CpuBlurWeights, GrainNoiseIsTheMinimalStandardStreamOnAnyThreadCount) {
    constexpr int kW = 37, kH = 29;  // odd sizes: thread shares start mid-stream
    struct Case {
        int32_t seed;
        bool colour;
        float q;
    };
    const Case cases[] = {{42, true, 1.0f}, {42, false, 1.0f}, {987654321, true, 2.0f}, {1, false, 4.0f}};
    for (const Case& c : cases) {
        // std::minstd_rand0 multiplies by 16807 modulo 2^31 - 1.
        std::minstd_rand0 reference(static_cast<std::minstd_rand0::result_type>(c.seed));
        FloatBufferRGBA expected;
        Fixture::Make(expected, kW, kH, [&](int, int) {
            const auto x = reference();
            // Takes byte b of the draw, scaled to 0..1, centred by subtracting 0.5 and divided by
            // q: byte 255 with q 2 gives 0.25.
            auto level = [&](int byte) { return (static_cast<float>((x >> (8 * byte)) & 255) / 255.0f - 0.5f) / c.q; };
            // Grey noise puts byte 0 in all four channels.
            if (!c.colour) return FloatPixelRGBA{level(0), level(0), level(0), level(0)};
            return FloatPixelRGBA{level(0), level(1), level(2), level(3)};
        });
        for (int threads : {1, 3, 8}) {
            Imaging::SetThreadCount(threads);
            FloatBufferRGBA noise;
            Fixture::Make(noise, kW, kH, [](int, int) { return FloatPixelRGBA{}; });
            CpuRender::GrainNoise(noise, c.seed, c.colour, c.q);
            EXPECT_TRUE(Fixture::SameBytes(expected, noise)) << "seed " << c.seed << ", " << threads << " threads";
        }
    }
    Imaging::SetThreadCount(0);

    // Seed 42: the first step gives 705894, bytes 102, 197, 10, 0.
    FloatBufferRGBA first;
    Fixture::Make(first, 1, 1, [](int, int) { return FloatPixelRGBA{}; });
    CpuRender::GrainNoise(first, 42, true, 1.0f);
    // 102/255 is 0.4, so red is -0.1. 197/255 - 0.5 is 0.27255, 10/255 - 0.5 is -0.46078, and byte
    // 0 gives exactly -0.5.
    EXPECT_NEAR(first.Row(0)[0].r, -0.1f, 1e-6);
    EXPECT_NEAR(first.Row(0)[0].g, 0.27255f, 1e-5);
    EXPECT_NEAR(first.Row(0)[0].b, -0.46078f, 1e-5);
    EXPECT_EQ(first.Row(0)[0].a, -0.5f);
}

// A seed of 0 (a frame numbered -1) or 2^31 - 1 would hold the generator at 0: flat noise, no grain.
// Such seeds start where the standard engine does, from 1; negative seeds follow the generator's
// own arithmetic, 16807 x taken modulo 2^31 - 1.
TEST(CpuBlurWeights, GrainNoiseSeedsThatWouldStallAndNegativeSeeds) {
    FloatBufferRGBA stalled, one, negative;
    for (FloatBufferRGBA* img : {&stalled, &one, &negative}) Fixture::Make(*img, 5, 3, [](int, int) { return FloatPixelRGBA{}; });
    CpuRender::GrainNoise(stalled, 0, true, 1.0f);
    CpuRender::GrainNoise(one, 1, true, 1.0f);
    // Seed 0 must give the same bytes as seed 1.
    EXPECT_TRUE(Fixture::SameBytes(stalled, one));
    // The same holds for 2147483647, which is 2^31 - 1.
    CpuRender::GrainNoise(stalled, 2147483647, true, 1.0f);
    EXPECT_TRUE(Fixture::SameBytes(stalled, one));
    // -1 is 2^31 - 2 modulo 2^31 - 1.
    CpuRender::GrainNoise(negative, -1, true, 1.0f);
    std::minstd_rand0 reference(2147483646u);
    const auto x = reference();
    // Only byte 0 of the first draw is checked, exactly, with q 1.
    EXPECT_EQ(negative.Row(0)[0].r, (static_cast<float>(x & 255) / 255.0f - 0.5f));
}
