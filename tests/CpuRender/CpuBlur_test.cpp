/*
 * Checks the CPU blurs on float RGBA images: the recursive Gaussian and its short filters along x
 * and y, the per-channel BlurVec, the alpha-only BlurAlpha, and the 2-tap and 4-tap downsamplers.
 * Each routine takes a KernelRegion that names a source, a target and a rectangle. The tests check
 * exact impulse responses, which pixels are read and written, that constants survive, that each Y
 * routine matches its X routine on the transposed image, and that working in place or on any
 * thread count gives the same bits. Line and Transpose build inputs, and TransposedRegion swaps a
 * rectangle's axes.
 */
#include "CpuRender/CpuBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/imaging/ParallelRows.h"
#include "tests/support/FloatImages.h"

namespace {

using namespace TestImages;

// One row of n pixels, all channels of pixel x equal to v(x).
void Line(FloatBufferRGBA& img, int n, const std::function<float(int)>& v) {
    Fill(img, n, 1, [&](int x, int) { return FloatPixelRGBA{v(x), v(x), v(x), v(x)}; });
}

// t is a.height wide and a.width tall, with t(x, y) = a(y, x).
void Transpose(const FloatBufferRGBA& a, FloatBufferRGBA& t) {
    Fill(t, a.height, a.width, [&](int x, int y) { return a.Row(x)[y]; });
}

// Region takes x0, y0, x1, y1, so passing y0, x0, y1, x1 gives the same rectangle in the
// transposed image.
KernelRegion TransposedRegion(FloatBufferRGBA* s, FloatBufferRGBA* d, const KernelRegion& r) {
    return Region(s, d, r.y0, r.x0, r.y1, r.x1);
}

TEST(RecursiveGaussian, ImpulseResponseIsTheSampledSmoothingKernel) {
    // The recursive pair realises k (1 + alpha |n|) e^(-alpha |n|), alpha = 1.695 / s, with k making
    // the samples sum to 1.
    FloatBufferRGBA_IPP src, dst;
    // A unit impulse in the middle of 121 pixels leaves 60 on each side for the tails.
    Line(src, 121, [](int x) { return x == 60 ? 1.0f : 0.0f; });
    dst.AllocatePixels(121, 1, false);
    CpuRender::RecursiveGaussianX(Whole(&src, &dst), 5.0);  // filtered with s = 3
    const double alpha = 1.695 / 3.0, e1 = std::exp(-alpha);
    // k is 1 over the sum of (1 + alpha |n|) e^(-alpha |n|) over all n, which equals (1 + 2 alpha
    // e1 - e1^2)/(1 - e1)^2; here alpha is 0.565.
    const double k = (1 - e1) * (1 - e1) / (1 + 2 * alpha * e1 - std::exp(-2 * alpha));
    double sum = 0;
    for (int x = 0; x < 121; ++x) {
        const int n = std::abs(x - 60);
        EXPECT_NEAR(dst.Row(0)[x].g, k * (1 + alpha * n) * std::exp(-alpha * n), 2e-6) << "offset " << x - 60;
        sum += dst.Row(0)[x].g;
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
}

TEST(RecursiveGaussian, ShortFiltersBySigmaAndTheirReachBeyondTheRectangle) {
    FloatBufferRGBA_IPP src, dst;
    Line(src, 15, [](int x) { return x == 7 ? 64.0f : 0.0f; });
    struct Case {
        double sigma;
        std::vector<float> taps;  // response from x = 7 outward
    };
    // Each short filter is binomial, so 64 times each tap is exact and the taps compare with ==.
    // Below sigma 1, including -1 and 0, [1 2 1]/4 gives 16 32 16. Sigma 1 uses [1 4 6 4 1]/16,
    // giving 4 16 24 16 4. Sigma 2 uses [1 6 15 20 15 6 1]/64.
    for (const Case& c : {Case{-1.0, {32, 16, 0}}, Case{0.0, {32, 16, 0}}, Case{0.99, {32, 16, 0}}, Case{1.0, {24, 16, 4, 0}},
                          Case{2.0, {20, 15, 6, 1, 0}}}) {
        dst.AllocatePixels(15, 1, false);
        CpuRender::RecursiveGaussianX(Whole(&src, &dst), c.sigma);
        for (size_t k = 0; k < c.taps.size(); ++k) {
            EXPECT_EQ(dst.Row(0)[7 + k].g, c.taps[k]) << "sigma " << c.sigma << " offset " << k;
            EXPECT_EQ(dst.Row(0)[7 - k].g, c.taps[k]) << "sigma " << c.sigma << " offset -" << k;
        }
    }
    // Sigma 3 and 5 take the recursive filter with 1 and 3, as the per-channel blur gives them.
    for (const auto& [sigma, s] : {std::pair{3.0, 1.0f}, std::pair{5.0, 3.0f}}) {
        FloatBufferRGBA_IPP vec;
        vec.AllocatePixels(15, 1, false);
        const float sv[4] = {s, s, s, s};
        CpuRender::RecursiveGaussianX(Whole(&src, &dst), sigma);
        // BlurVecX with sigma s in every channel must give the same bits as the recursive
        // Gaussian.
        CpuRender::BlurVecX(Whole(&src, &vec), sv);
        EXPECT_TRUE(SameBits(dst, vec)) << "sigma " << sigma;
    }
    // The 3-tap filter over x = 8..14 reads x = 7 outside the rectangle; the image edge repeats.
    FillConstant(dst, 15, 1, {-1, -1, -1, -1});
    CpuRender::RecursiveGaussianX(Region(&src, &dst, 8, 0, 15, 1), 0.5);
    // x 8 reads 64 at x 7 with weight 1/4, giving 16. x 14 reads past the end, where the repeated
    // edge is 0.
    EXPECT_EQ(dst.Row(0)[8].r, 16.0f);
    EXPECT_EQ(dst.Row(0)[14].r, 0.0f);
    EXPECT_EQ(dst.Row(0)[7].r, -1.0f);
}

// The 15 columns 5..19 of a 30-wide noise image are copied into an image of their own. Sigma 40
// reaches far past them, so any read outside the rectangle would change the bytes.
TEST(RecursiveGaussian, RecursiveFilterReadsOnlyTheRectangle) {
    FloatBufferRGBA_IPP wide, cut, a, b;
    FillNoise(wide, 30, 3, 4);
    Fill(cut, 15, 3, [&](int x, int y) { return wide.Row(y)[x + 5]; });
    FillConstant(a, 30, 3, {0, 0, 0, 0});
    FillConstant(b, 15, 3, {0, 0, 0, 0});
    const float s[4] = {0.5f, 2.0f, 6.0f, 40.0f};
    CpuRender::BlurVecX(Region(&wide, &a, 5, 0, 20, 3), s);
    CpuRender::BlurVecX(Whole(&cut, &b), s);
    // Each row holds 15 pixels of 16 bytes.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(std::memcmp(a.Row(y) + 5, b.Row(y), 15 * 16), 0) << "row " << y;
}

TEST(Blur, ConstantStaysConstantAndOneSampleLinesPassUnchanged) {
    const FloatPixelRGBA v{0.3f, 2.5f, -1.25f, 0.75f};
    const float sigmas[4] = {0.05f, 1.0f, 7.5f, 60.0f};
    std::vector<std::pair<std::string, std::function<void(const KernelRegion&)>>> runs = {
        {"BlurVecX", [&](auto& r) { CpuRender::BlurVecX(r, sigmas); }},
        {"BlurVecY", [&](auto& r) { CpuRender::BlurVecY(r, sigmas); }},
        {"BlurAlphaX", [](auto& r) { CpuRender::BlurAlphaX(r, 12.0f); }},
        {"BlurAlphaY", [](auto& r) { CpuRender::BlurAlphaY(r, 0.0f); }},
    };
    // Sigmas from 0 to 100 cover both the short filters and the recursive one.
    for (double sigma : {0.0, 1.5, 2.5, 3.0, 9.0, 100.0}) {
        runs.push_back({"RecursiveGaussianX " + std::to_string(sigma), [=](auto& r) { CpuRender::RecursiveGaussianX(r, sigma); }});
        runs.push_back({"RecursiveGaussianY " + std::to_string(sigma), [=](auto& r) { CpuRender::RecursiveGaussianY(r, sigma); }});
    }
    // The sizes include 1 by 1, a single column and a single row, besides a larger image.
    for (const auto& [name, run] : runs)
        for (const auto& [w, h] : {std::pair{37, 29}, std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}}) {
            FloatBufferRGBA_IPP src, dst;
            FillConstant(src, w, h, v);
            FillConstant(dst, w, h, {0, 0, 0, 0});
            run(Whole(&src, &dst));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_NEAR(Channel(dst.Row(y)[x], c), Channel(v, c), 1e-6f) << name << " " << w << "x" << h;
        }
}

TEST(Blur, SigmaFloorAndAlphaOnly) {
    FloatBufferRGBA_IPP src, a, b;
    FillNoise(src, 19, 7, 6);
    src.Row(3)[4].r = std::numeric_limits<float>::infinity();
    // Every channel's sigma is 0.1 or below, -3 included, so the result must match a sigma of 0.1
    // bit for bit, infinite red pixel included.
    const float zero[4] = {0, -3, 0.1f, 0}, floor[4] = {0.1f, 0.1f, 0.1f, 0.1f};
    a.AllocatePixels(19, 7, false);
    b.AllocatePixels(19, 7, false);
    CpuRender::BlurVecY(Whole(&src, &a), zero);
    CpuRender::BlurVecY(Whole(&src, &b), floor);
    EXPECT_TRUE(SameBits(a, b)) << "sigma 0 or below acts as 0.1";

    // BlurAlpha with sigma 4 must copy the colour bits and give the same alpha that BlurVec gives
    // with sigma 4 in every channel.
    const float s[4] = {4, 4, 4, 4};
    for (bool y : {false, true}) {
        if (y) {
            CpuRender::BlurAlphaY(Whole(&src, &a), 4.0f);
            CpuRender::BlurVecY(Whole(&src, &b), s);
        } else {
            CpuRender::BlurAlphaX(Whole(&src, &a), 4.0f);
            CpuRender::BlurVecX(Whole(&src, &b), s);
        }
        for (int yy = 0; yy < 7; ++yy)
            for (int x = 0; x < 19; ++x) {
                const FloatPixelRGBA p = a.Row(yy)[x], q = src.Row(yy)[x];
                ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b) << "colour copied exactly at " << x << "," << yy;
                // Alpha is compared only where BlurVec's alpha is finite.
                if (std::isfinite(b.Row(yy)[x].a)) {
                    ASSERT_EQ(p.a, b.Row(yy)[x].a);
                }
            }
    }
}

// Each X routine runs on a rectangle, and its Y partner runs on the transposed image and
// rectangle. Transposing the result back must give identical bits, including the zeroed pixels
// outside the rectangle.
TEST(Blur, YRoutinesAreTheXRoutinesOnTheTransposedImage) {
    FloatBufferRGBA_IPP src, srcT, x, y, yT;
    FillNoise(src, 41, 23, 8);
    Transpose(src, srcT);
    const float sig[4] = {0.7f, 2.0f, 5.0f, 11.0f};
    struct Pair {
        std::string name;
        std::function<void(const KernelRegion&)> x, y;
    };
    std::vector<Pair> pairs = {
        {"BlurVec", [&](auto& r) { CpuRender::BlurVecX(r, sig); }, [&](auto& r) { CpuRender::BlurVecY(r, sig); }},
        {"BlurAlpha", [](auto& r) { CpuRender::BlurAlphaX(r, 2.5f); }, [](auto& r) { CpuRender::BlurAlphaY(r, 2.5f); }},
        {"Downsample2", [](auto& r) { CpuRender::DownsampleX(r, 2, 2); }, [](auto& r) { CpuRender::DownsampleY(r, 2, 2); }},
        {"Downsample4", [](auto& r) { CpuRender::DownsampleX(r, 2, 4); }, [](auto& r) { CpuRender::DownsampleY(r, 2, 4); }},
    };
    // Sigmas 0.5 to 2.5 take the short filters and 8 takes the recursive one, so both kinds are
    // paired.
    for (double s : {0.5, 1.5, 2.5, 8.0})
        pairs.push_back({"RecursiveGaussian " + std::to_string(s), [=](auto& r) { CpuRender::RecursiveGaussianX(r, s); },
                         [=](auto& r) { CpuRender::RecursiveGaussianY(r, s); }});
    for (const Pair& p : pairs) {
        FillConstant(x, 41, 23, {0, 0, 0, 0});
        FillConstant(yT, 23, 41, {0, 0, 0, 0});
        const KernelRegion r = Region(&src, &x, 3, 2, 20, 21);
        p.x(r);
        p.y(TransposedRegion(&srcT, &yT, r));
        Transpose(yT, y);
        EXPECT_TRUE(SameBits(x, y)) << p.name;
    }
}

// The recursive filters worked in place (a scratch line or column strip per thread) give the bytes
// of the same filter into another image, inside the rectangle and out of it: sizes from one pixel to
// many column strips, rectangles short of the image, sigmas per lane, any thread count.
TEST(Blur, RecursiveFiltersInPlaceGiveTheBytesOfTheirRunIntoAnotherImage) {
    const float sig[4] = {0.7f, 3.0f, 9.0f, 40.0f};
    struct Filter {
        std::string name;
        std::function<void(const KernelRegion&)> run;
    };
    std::vector<Filter> filters = {
        {"BlurVecX", [&](auto& r) { CpuRender::BlurVecX(r, sig); }},
        {"BlurVecY", [&](auto& r) { CpuRender::BlurVecY(r, sig); }},
        {"BlurAlphaX", [](auto& r) { CpuRender::BlurAlphaX(r, 6.0f); }},
        {"BlurAlphaY", [](auto& r) { CpuRender::BlurAlphaY(r, 6.0f); }},
    };
    for (double s : {3.0, 8.0, 150.0}) {
        // Sigmas 3 and up report in-place working, while 2.9 does not.
        ASSERT_TRUE(CpuRender::RecursiveGaussianInPlace(s));
        filters.push_back({"RecursiveGaussianX " + std::to_string(s), [=](auto& r) { CpuRender::RecursiveGaussianX(r, s); }});
        filters.push_back({"RecursiveGaussianY " + std::to_string(s), [=](auto& r) { CpuRender::RecursiveGaussianY(r, s); }});
    }
    EXPECT_FALSE(CpuRender::RecursiveGaussianInPlace(2.9));
    struct Shape {
        int w, h, x0, y0, x1, y1;
    };
    // The shapes are one pixel, one row, one column, a whole image, a rectangle inset on every
    // side, and a 300-wide image cut from row 9 down.
    static constexpr Shape kShapes[] = {{1, 1, 0, 0, 1, 1}, {13, 1, 0, 0, 13, 1}, {1, 29, 0, 0, 1, 29},
                                        {37, 23, 0, 0, 37, 23}, {61, 45, 5, 3, 58, 40}, {300, 70, 0, 9, 300, 70}};
    for (const Shape& shape : kShapes) {
        FloatBufferRGBA_IPP src, apart, inPlace;
        FillNoise(src, shape.w, shape.h, static_cast<uint32_t>(shape.w * 7 + shape.h));
        for (const Filter& f : filters) {
            for (int threads : {1, 3, 8}) {
                Imaging::SetThreadCount(threads);
                // Both targets start as copies of the source, so outside the rectangle both must
                // keep its bytes.
                CopyImage(src, apart);
                CopyImage(src, inPlace);
                f.run(Region(&src, &apart, shape.x0, shape.y0, shape.x1, shape.y1));
                f.run(Region(&inPlace, &inPlace, shape.x0, shape.y0, shape.x1, shape.y1));
                Imaging::SetThreadCount(0);
                EXPECT_TRUE(SameBits(apart, inPlace)) << f.name << " on " << shape.w << "x" << shape.h << ", " << threads << " threads";
            }
        }
    }
}

TEST(Downsample, HalvesWithTheEdgeRepeated) {
    FloatBufferRGBA_IPP src, dst;
    Line(src, 7, [](int x) { return static_cast<float>(x * x); });  // 0 1 4 9 16 25 36
    dst.AllocatePixels(4, 1, false);
    // Factor 2 with 2 taps: output i averages inputs 2i and 2i + 1, so i 2 gives (16 + 25)/2 =
    // 20.5. For i 3, x 7 lies past the end and repeats 36.
    CpuRender::DownsampleX(Region(&src, &dst, 0, 0, 4, 1), 2, 2);
    EXPECT_EQ(dst.Row(0)[0].r, 0.5f);
    EXPECT_EQ(dst.Row(0)[2].r, 20.5f);
    EXPECT_EQ(dst.Row(0)[3].r, 36.0f) << "the last pixel of an odd row averages with itself";
    // The 4 taps weigh inputs 2i - 1 to 2i + 2 by 1, 3, 3 and 1 eighths, with the edges repeated.
    CpuRender::DownsampleX(Region(&src, &dst, 0, 0, 4, 1), 2, 4);
    EXPECT_EQ(dst.Row(0)[0].r, 0.125f * 0 + 0.375f * 0 + 0.375f * 1 + 0.125f * 4) << "s[-1] reads s[0]";
    EXPECT_EQ(dst.Row(0)[1].r, 0.125f * 1 + 0.375f * 4 + 0.375f * 9 + 0.125f * 16);
    EXPECT_EQ(dst.Row(0)[3].r, 0.125f * 25 + 0.375f * 36 + 0.375f * 36 + 0.125f * 36);
}

}  // namespace
