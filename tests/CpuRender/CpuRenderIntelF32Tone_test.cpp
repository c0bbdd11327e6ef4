#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CpuRender/CpuTone.h"
#include "tests/support/KernelTestImages.h"

namespace {

using KernelTest::Fill;
using KernelTest::InPlace;
using KernelTest::OnRow;

FloatPixelRGBA Grey(float v) { return FloatPixelRGBA{v, v, v, v}; }

TEST(ToneMaximum, PerChannelFromZero) {
    FloatBufferRGBA img;
    Fill(img, 9, 40, [](int x, int y) { return FloatPixelRGBA{-1.0f - x, -2.0f, -0.5f * y, -3.0f}; });
    FloatPixelRGBA m{9, 9, 9, 9};
    EXPECT_EQ(MaxValue(InPlace(img), m), 0.0f) << "negatives never count";
    EXPECT_EQ(m.r + m.g + m.b + m.a, 0.0f);
    img.Row(31)[7] = FloatPixelRGBA{2.5f, std::numeric_limits<float>::quiet_NaN(), 0.25f, 7.0f};
    img.Row(3)[8].b = 3.0f;
    for (int threads : {1, 5}) {
        Imaging::SetThreadCount(threads);
        EXPECT_EQ(MaxValue(InPlace(img), m), 3.0f);
        EXPECT_EQ(m.r, 2.5f);
        EXPECT_EQ(m.g, 0.0f) << "NaN never counts";
        EXPECT_EQ(m.a, 7.0f);
    }
    Imaging::SetThreadCount(0);
}

TEST(ToneShoulder, AutoShoulderKnee) {
    // Maximum 3: knee width 1, lo 0; below 0.5 unchanged, b = 1 goes to 1 - 2^-2.
    const std::vector<FloatPixelRGBA> px{Grey(0.4f), Grey(1.0f), FloatPixelRGBA{3.0f, 0.2f, 0.1f, 1.0f}};
    const auto out = OnRow(px, [](const KernelRegion& r) { AutoShoulder(r, 1.0f, nullptr); });
    EXPECT_EQ(out[0].r, 0.4f);
    EXPECT_NEAR(out[1].g, 0.75, 1e-6);
    EXPECT_NEAR(out[1].a, 0.75, 1e-6) << "alpha too";
    EXPECT_NEAR(out[2].r, 1.0 - std::exp2(-6.0), 1e-6);
    // A given maximum is used as it is; at most 1.001 gives the narrowest knee, 0.001.
    const FloatPixelRGBA flat{1.0f, 0.5f, 0.5f, 0.0f};
    const auto narrow = OnRow({Grey(0.9994f), Grey(1.0f), Grey(1.5f)}, [&](const KernelRegion& r) { AutoShoulder(r, 1.0f, &flat); });
    EXPECT_EQ(narrow[0].r, 0.9994f);
    EXPECT_NEAR(narrow[1].r, 0.999 + 0.001 * (1.0 - 0.25), 1e-6);
    EXPECT_NEAR(narrow[2].r, 1.0, 1e-6) << "far above the knee: 1";
    const auto half = OnRow({Grey(1.0f)}, [](const KernelRegion& r) {
        const FloatPixelRGBA m{3.0f, 0.0f, 0.0f, 0.0f};
        AutoShoulder(r, 0.5f, &m);
    });
    EXPECT_NEAR(half[0].r, 0.875, 1e-6) << "amount mixes with the identity";
}

TEST(ToneShoulder, ShoulderRangeAndDegenerateKnee) {
    // lo 0.5, hi 1.5: hi maps to lo + r (1 - amount / 2); below lo unchanged.
    const auto out = OnRow({Grey(0.3f), Grey(1.5f), Grey(3.5f)}, [](const KernelRegion& r) { Shoulder(r, 0.5f, 1.5f, 1.0f); });
    EXPECT_EQ(out[0].r, 0.3f);
    EXPECT_NEAR(out[1].r, 1.0, 1.0 * 4e-4);
    EXPECT_NEAR(out[2].a, 0.5 + 0.75, 4e-4);
    // lo = hi: the range is 0.001, so nothing divides by zero.
    const auto flat = OnRow({Grey(0.8f), Grey(0.801f), Grey(10.0f)}, [](const KernelRegion& r) { Shoulder(r, 0.8f, 0.8f, 1.0f); });
    EXPECT_EQ(flat[0].r, 0.8f);
    EXPECT_NEAR(flat[1].r, 0.8005, 1e-6);
    EXPECT_NEAR(flat[2].r, 0.801, 1e-5) << "approaches lo + range";
    EXPECT_TRUE(std::isfinite(flat[2].r));
}

struct CurveFixture : ::testing::Test {
    static constexpr int kN = 262144;
    std::vector<float> red, green, blue;
    CurveLookup curve;
    void SetUp() override {
        // Red holds its own index, so the entry read shows; green and blue are the identity.
        red.resize(kN);
        green.resize(kN);
        for (int i = 0; i < kN; ++i) {
            red[static_cast<size_t>(i)] = static_cast<float>(i);
            green[static_cast<size_t>(i)] = static_cast<float>(i) / (kN - 1);
        }
        blue = green;
        curve.tables[0] = red.data();
        curve.tables[1] = green.data();
        curve.tables[2] = blue.data();
        curve.entryCount = kN;
        for (int c = 0; c < 3; ++c) {
            curve.endValue[c] = 1.0f;
            curve.endSlope[c] = 0.5f;
        }
        curve.endValue[0] = 2.0f;  // red's table is read up to its end
    }
};

TEST_F(CurveFixture, LookupAtTheEndsAndBetweenEntries) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<FloatPixelRGBA> px{
        FloatPixelRGBA{0.5f, 0.5f, 2.0f, 1.0f},        // 131071.5: entry 131071; blue above its end
        FloatPixelRGBA{0.0f, -1.0f, nan, 0.5f},        // the first entry; alpha below 1 becomes 0
        FloatPixelRGBA{1.0f, 0.99999f, 1.0f, 2.0f},    // the last entry; green just below its end
        FloatPixelRGBA{1.5f, 0.3f, 0.0f, 1.0f},        // red beyond its table: still the last entry
        FloatPixelRGBA{3.0f / (kN - 1) - 1e-9f, 0.0f, 0.0f, 1.0f},  // just short of entry 3: entry 2
    };
    const auto out = OnRow(px, [&](const KernelRegion& r) { CurveLUT(r, curve); });
    EXPECT_EQ(out[0].r, 131071.0f);
    EXPECT_EQ(out[0].b, 1.0f + 0.5f * 1.0f) << "the line above the end value";
    EXPECT_EQ(out[0].a, 1.0f);
    EXPECT_EQ(out[1].r, 0.0f);
    EXPECT_EQ(out[1].g, 0.0f) << "negatives read the first entry";
    EXPECT_EQ(out[1].b, 0.0f) << "NaN reads the first entry";
    EXPECT_EQ(out[1].a, 0.0f);
    EXPECT_EQ(out[2].r, static_cast<float>(kN - 1));
    EXPECT_NEAR(out[2].g, 0.99999, 1e-5);
    EXPECT_EQ(out[2].b, 1.0f);
    EXPECT_EQ(out[2].a, 2.0f);
    EXPECT_EQ(out[3].r, static_cast<float>(kN - 1));
    EXPECT_EQ(out[4].r, 2.0f);
}

TEST_F(CurveFixture, LookupInThePowerDomain) {
    curve.power = 2.2f;
    std::vector<FloatPixelRGBA> px;
    for (int i = 0; i <= 40; ++i) px.push_back(Grey(static_cast<float>(i) * 0.05f));
    const auto out = OnRow(px, [&](const KernelRegion& r) { CurveLUT(r, curve); });
    for (size_t i = 0; i < px.size(); ++i) {
        const double v = px[i].g;
        // The identity table, read at v^(1/2.2) and raised back: v, short by at most one entry's step.
        if (v < 1.0) {
            const double lower = std::pow(std::max(std::pow(v, 1.0 / 2.2) - 1.0 / (kN - 1), 0.0), 2.2);
            EXPECT_LE(out[i].g, v + 1e-6);
            EXPECT_GE(out[i].g, lower - 1e-6);
        } else {
            // Above the end value: (1 + 0.5 (v^(1/2.2) - 1))^2.2.
            EXPECT_NEAR(out[i].g, std::pow(1.0 + 0.5 * (std::pow(v, 1.0 / 2.2) - 1.0), 2.2), 2e-6 * v);
        }
        EXPECT_FLOAT_EQ(out[i].a, px[i].a < 1.0f ? 0.0f : px[i].a);
    }
}

TEST_F(CurveFixture, VignetteWeightsAtTheirPoints) {
    // Green's curve through the power domain at power 1 is the identity table: curve(0.5) ~ 0.5. Use a
    // table of the constant 0.9 instead, so the blend weight shows directly: d = s + (0.9 - s) w.
    std::fill(green.begin(), green.end(), 0.9f);
    CurveSpot spot;
    spot.centreX = 20.0f;
    spot.centreY = 0.0f;
    spot.radius = 20.0f;
    spot.feather = 1.0f;
    spot.midpoint = 0.3f;
    spot.strength = 1.0f;
    std::vector<FloatPixelRGBA> px(45, FloatPixelRGBA{0.5f, 0.1f, 0.5f, 1.0f});
    auto weightAt = [&](const std::vector<FloatPixelRGBA>& out, int x) { return (out[static_cast<size_t>(x)].g - 0.1) / 0.8; };
    auto out = OnRow(px, [&](const KernelRegion& r) { CurveLUTVignette(r, curve, spot); });
    EXPECT_NEAR(weightAt(out, 20), 1.0, 1e-6) << "full curve at the centre";
    EXPECT_EQ(out[0].g, 0.1f) << "unchanged at the radius";
    EXPECT_EQ(out[44].g, 0.1f) << "and beyond";
    EXPECT_NEAR(weightAt(out, 34), 0.3, 1e-5) << "q = 0.3 at r = 0.7: the midpoint";
    for (int x = 21; x < 40; ++x) EXPECT_LE(weightAt(out, x), weightAt(out, x - 1) + 1e-7) << "falls outwards";

    // Feather 0.5: the whole inner half gets the full curve; horizontal scale stretches distances.
    spot.feather = 0.5f;
    out = OnRow(px, [&](const KernelRegion& r) { CurveLUTVignette(r, curve, spot); });
    for (int x = 10; x <= 30; ++x) EXPECT_NEAR(weightAt(out, x), 1.0, 1e-6) << x;
    spot.horizontalScale = 2.0f;
    out = OnRow(px, [&](const KernelRegion& r) { CurveLUTVignette(r, curve, spot); });
    EXPECT_NEAR(weightAt(out, 15), 1.0, 1e-6);
    EXPECT_EQ(out[10].g, 0.1f) << "10 pixels out at scale 2 is the radius";

    // Degenerate spot: radius, feather and midpoint are held to their limits; strength 0 changes nothing.
    spot = CurveSpot{};
    spot.centreX = 3.0f;
    spot.radius = 0.0f;
    spot.feather = 0.0f;
    spot.midpoint = 1.0f;
    out = OnRow(px, [&](const KernelRegion& r) { CurveLUTVignette(r, curve, spot); });
    EXPECT_NEAR(weightAt(out, 3), 1.0, 1e-6);
    EXPECT_EQ(out[4].g, 0.1f);
    for (const auto& p : out) EXPECT_TRUE(std::isfinite(p.g));
    spot.midpoint = 0.0f;
    spot.strength = 0.0f;
    out = OnRow(px, [&](const KernelRegion& r) { CurveLUTVignette(r, curve, spot); });
    for (const auto& p : out) EXPECT_EQ(p.g, 0.1f);
}

TEST_F(CurveFixture, SameBytesOnAnyThreadCountAndOnlyInsideTheRectangle) {
    FloatBufferRGBA src;
    Fill(src, 19, 44, [](int x, int y) {
        const float v = static_cast<float>(x * 44 + y) / 500.0f - 0.05f;
        return FloatPixelRGBA{v, v * 0.6f, v * 1.5f, x % 2 ? 1.0f : 0.5f};
    });
    curve.power = 2.2f;
    CurveSpot spot;
    spot.centreX = 9.0f;
    spot.centreY = 20.0f;
    spot.radius = 18.0f;
    spot.feather = 0.7f;
    spot.midpoint = 0.4f;
    KernelTest::ExpectThreadIndependentAndConfined(src, [&](const KernelRegion& r) { CurveLUT(r, curve); });
    KernelTest::ExpectThreadIndependentAndConfined(src, [&](const KernelRegion& r) { CurveLUTVignette(r, curve, spot); });
    KernelTest::ExpectThreadIndependentAndConfined(src, [](const KernelRegion& r) { AutoShoulder(r, 0.8f, nullptr); });
    KernelTest::ExpectThreadIndependentAndConfined(src, [](const KernelRegion& r) { Shoulder(r, 0.5f, 1.2f, 0.7f); });
}

}  // namespace
