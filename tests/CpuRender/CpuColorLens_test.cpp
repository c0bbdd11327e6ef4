// The shutter-streak halves and the flare kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "CpuRender/CpuLens.h"
#include "tests/support/FloatImages.h"
#include "tests/support/KernelTestImages.h"

namespace {

using TestImages::Channel;
using TestImages::FillConstant;
using TestImages::FillNoise;
using TestImages::Region;
using TestImages::Whole;

bool Eq(const FloatPixelRGBA& p, const FloatPixelRGBA& q) { return std::memcmp(&p, &q, 16) == 0; }

// A source of distinct rows: pixel (x, y) = (y, 10 y + x, -y, 1).
void Rows(FloatBufferRGBA& img, int w, int h) {
    TestImages::Fill(img, w, h, [](int x, int y) { return FloatPixelRGBA{float(y), float(10 * y + x), float(-y), 1.0f}; });
}

TEST(LensKernels, ThreadCountAndRectangle) {
    FloatBufferRGBA_IPP src, other;
    FillNoise(src, 13, 41);
    FillNoise(other, 13, 41, 7);
    // Non-negative values for the power in PostStreak.
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 13; ++x) {
            FloatPixelRGBA& p = src.Row(y)[x];
            p = {std::fabs(p.r), std::fabs(p.g), std::fabs(p.b), std::fabs(p.a)};
        }
    // Each kernel into a separate image, which the check's in-place copy stands in for by reading src.
    const std::vector<std::pair<const char*, std::function<void(const KernelRegion&)>>> kernels = {
        {"PreStreak", [&](const KernelRegion& r) { KernelRegion k = r; k.source = &src; CpuRender::PreStreak(k, 41); }},
        {"PostStreak", [&](const KernelRegion& r) { KernelRegion k = r; k.source = &src; CpuRender::PostStreak(k, other, 41, 1.5f, 1.3f); }},
        {"FlareThreshold", [&](const KernelRegion& r) { CpuRender::FlareThreshold(r, 0.2f, 0.9f, 1.7f); }},
        {"FlareReflection", [&](const KernelRegion& r) { KernelRegion k = r; k.source = &src; CpuRender::FlareReflection(k, 0.5f, 2.0f, 13, 41); }},
    };
    for (const auto& [name, kernel] : kernels) {
        SCOPED_TRACE(name);
        KernelTest::ExpectThreadIndependentAndConfined(src, kernel);
    }
}

TEST(FlareThreshold, SoftRampBetweenLowAndHigh) {
    struct Case {
        float low, high, x, expected;
    };
    const Case cases[] = {
        {0.5f, 1.5f, 0.4f, 0.0f},               // below low
        {0.5f, 1.5f, 0.5f, 0.0f},               // at low
        {0.5f, 1.5f, 0.75f, 0.75f * 2 * 0.0625f},  // g = 0.25: 2 g^2
        {0.5f, 1.5f, 1.0f, 1.0f * 0.5f},           // g = 0.5: both pieces meet at 1/2
        {0.5f, 1.5f, 1.25f, 1.25f * (1 - 2 * 0.0625f)},
        {0.5f, 1.5f, 1.5f, 1.5f},               // at high: x itself
        {0.5f, 1.5f, 3.0f, 3.0f},
        {0.0f, 0.0f, 0.0005f, 0.0005f * 0.5f},  // equal bounds: a ramp 0.001 wide
        {0.0f, 0.0f, 0.0011f, 0.0011f},
        {1.0f, 1.0f, 1.0011f, 1.0011f},
    };
    for (const Case& c : cases) {
        const auto row = KernelTest::OnRow({{c.x, c.x, c.x, c.x}}, [&](const KernelRegion& r) { CpuRender::FlareThreshold(r, c.low, c.high, 2.0f); });
        for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(Channel(row[0], ch), 2.0f * c.expected, 2e-6f) << c.low << " " << c.high << " " << c.x;
    }
}

TEST(FlareReflection, OwnPlusTurnedImageWithinTheSource) {
    FloatBufferRGBA_IPP src, dst;
    FillNoise(src, 5, 4);
    FillConstant(dst, 5, 4, {0, 0, 0, 0});
    CpuRender::FlareReflection(Whole(&src, &dst), 1.0f, 0.0f, 5, 4);
    EXPECT_TRUE(TestImages::SameBits(src, dst)) << "own gain 1, mirrored 0: a copy";
    CpuRender::FlareReflection(Whole(&src, &dst), 0.0f, 1.0f, 5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_TRUE(Eq(dst.Row(y)[x], src.Row(3 - y)[4 - x])) << x << "," << y;
    // A frame size beyond the image mirrors about that frame, its far side clamped to the image.
    CpuRender::FlareReflection(Whole(&src, &dst), 0.0f, 1.0f, 1000000, 1000000);
    EXPECT_TRUE(Eq(dst.Row(0)[0], src.Row(3)[4]));
}

TEST(PreStreak, TwoReducedCopiesWithBlackBetween) {
    FloatBufferRGBA_IPP src, dst;
    Rows(src, 3, 9);
    FillConstant(dst, 3, 9, {-7, -7, -7, -7});
    CpuRender::PreStreak(Whole(&src, &dst), 9);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            const float mean = (3.0f * y + 1.0f) * 3.0f * 0.33333334f;  // rows 3y, 3y + 1, 3y + 2
            EXPECT_FLOAT_EQ(dst.Row(y)[x].r, mean) << y;
            EXPECT_TRUE(Eq(dst.Row(y + 6)[x], dst.Row(y)[x])) << "the second copy repeats the first";
            EXPECT_TRUE(Eq(dst.Row(y + 3)[x], FloatPixelRGBA{0, 0, 0, 0}));
        }
    }
    // Rows beyond the source repeat its last row instead of reading past it.
    CpuRender::PreStreak(Whole(&src, &dst), 900);
    EXPECT_FLOAT_EQ(dst.Row(8)[0].r, 8.0f * 3.0f * 0.33333334f);
}

TEST(PostStreak, MiddleThirdStretchedShapedAndAdded) {
    FloatBufferRGBA_IPP src, added, dst;
    Rows(src, 2, 9);
    FillConstant(added, 2, 9, {0.5f, 0.5f, 0.5f, 0.5f});
    FillConstant(dst, 2, 9, {0, 0, 0, 0});
    CpuRender::PostStreak(Whole(&src, &dst), added, 9, 2.0f, 1.0f);
    for (int y = 0; y < 9; ++y) {
        const float h = static_cast<float>(y) / 3.0f + 3.0f;  // source rows 3 .. 5 and a bit
        EXPECT_NEAR(dst.Row(y)[0].r, 2.0f * h + 0.5f, 1e-5f) << y;
        EXPECT_NEAR(dst.Row(y)[1].g, 2.0f * (10.0f * h + 1.0f) + 0.5f, 1e-4f) << y;
    }
    // The exponent acts on all four channels; the added image may be the destination itself.
    FillConstant(src, 2, 9, {4.0f, 9.0f, 16.0f, 0.25f});
    FillConstant(dst, 2, 9, {1, 1, 1, 1});
    CpuRender::PostStreak(Whole(&src, &dst), dst, 9, 1.0f, 0.5f);
    EXPECT_NEAR(dst.Row(4)[1].r, 3.0f, 1e-5f);
    EXPECT_NEAR(dst.Row(4)[1].b, 5.0f, 1e-5f);
    EXPECT_NEAR(dst.Row(4)[1].a, 1.5f, 1e-5f);
    // A row count beyond the image reads its last row.
    CpuRender::PostStreak(Whole(&src, &dst), added, 100000, 1.0f, 1.0f);
    EXPECT_NEAR(dst.Row(0)[0].r, 4.5f, 1e-5f);
}

}  // namespace
