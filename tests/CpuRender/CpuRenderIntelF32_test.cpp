// Rectangle rules shared by every kernel over float images: what a kernel may write and that the
// thread count does not change its result.
#include "CpuRender/CpuRenderIntelF32.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CpuRender/CpuBlur.h"
#include "platform/imaging/CpuFeatures.h"
#include "tests/support/FloatImages.h"

namespace {

using namespace TestImages;

// The extra images read by MulAddBuffer, MulAddBlendBuffer and Diffusion, kept beside the source
// so every case has them.
struct Extras {
    FloatBufferRGBA_IPP b, c, m;
};

struct KernelCase {
    std::string name;
    bool pointwise;  // the pixel at (x, y) depends on the source at (x, y) only
    // Wraps one kernel call with fixed arguments, so every test can run any case through the same
    // region.
    std::function<void(const KernelRegion&, Extras&)> run;
};

const float kM[4] = {1.5f, 0.5f, -2.0f, 0.75f}, kA[4] = {0.1f, -0.2f, 0.3f, 0.4f}, kE[4] = {2.0f, 0.5f, 1.0f, 1.5f};
const double kMat[16] = {0.9, 0.1, 0.2, 0.3, 0.05, 1.1, -0.1, 0.0, 0.0, 0.2, 0.8, 0.1, 0.01, 0.02, 0.03, 0.5};
const double kWarp[16] = {0.8, 0.3, 0, 0, -0.3, 0.8, 0, 0, 0, 0, 1, 0, 2.5, -1.5, 0, 1};

// The list is rebuilt on each call. The two CpuKernels are copied into the lambdas, so DotProduct
// and MulMat each run once at level 3 and once at level 1. These are different paths, as
// DotProduct's alpha shows.
std::vector<KernelCase> Kernels() {
    CpuKernels sse41, plain;
    sse41.cpuLevel = 3;
    plain.cpuLevel = 1;
    // The local array is captured by copy ([=]), so the blur lambdas keep their own four widths
    // after Kernels returns.
    const float sig[4] = {0.5f, 1.5f, 4.0f, 1.0f};
    return {
        {"Swizzle1", true, [](auto& r, auto&) { CpuRender::Swizzle(r, 1); }},
        {"Swizzle3", true, [](auto& r, auto&) { CpuRender::Swizzle(r, 3); }},
        {"CopyAlpha", true, [](auto& r, auto&) { CpuRender::CopyAlpha(r); }},
        {"CopyBuffer", true, [](auto& r, auto&) { CpuRender::CopyBuffer(r, true); }},
        {"SetAlpha", true, [](auto& r, auto&) { CpuRender::SetAlpha(r, 0.25f); }},
        {"Zero", true, [](auto& r, auto&) { CpuRender::Zero(r); }},
        {"Splat", true, [](auto& r, auto&) { CpuRender::Splat(r, 2); }},
        {"MulVec", true, [](auto& r, auto&) { CpuRender::MulVec(r, kM); }},
        {"AddVec", true, [](auto& r, auto&) { CpuRender::AddVec(r, kA); }},
        {"MulAddVec", true, [](auto& r, auto&) { CpuRender::MulAddVec(r, kM, kA); }},
        {"AddMulVec", true, [](auto& r, auto&) { CpuRender::AddMulVec(r, kA, kM); }},
        {"PowVec", true, [](auto& r, auto&) { CpuRender::PowVec(r, kE); }},
        {"Saturate", true, [](auto& r, auto&) { CpuRender::Saturate(r, 0.0f, 1.0f); }},
        {"DotProduct3", true, [=](auto& r, auto&) { CpuRender::DotProduct(sse41, r, kA); }},
        {"DotProduct1", true, [=](auto& r, auto&) { CpuRender::DotProduct(plain, r, kA); }},
        {"MulMat3", true, [=](auto& r, auto&) { CpuRender::MulMat(sse41, r, kMat); }},
        {"MulMat1", true, [=](auto& r, auto&) { CpuRender::MulMat(plain, r, kMat); }},
        {"ASC_Sat", true, [](auto& r, auto&) { CpuRender::ASC_Sat(r, 1.7, 0.2126, 0.7152, 0.0722); }},
        {"Contrast", true, [](auto& r, auto&) { CpuRender::Contrast(r, kE, 0.18f, 0.5f); }},
        {"MulAddBuffer", true, [](auto& r, auto& x) { CpuRender::MulAddBuffer(r, kM, x.b, kA); }},
        {"MulAddBlendBuffer", true, [](auto& r, auto& x) { CpuRender::MulAddBlendBuffer(r, &x.m, &x.b, &x.c, kA, kM); }},
        {"Diffusion", true, [](auto& r, auto& x) { CpuRender::Diffusion(r, x.b, 0.6f, 0.4f, 0.3f, kE); }},
        {"Flip", false, [](auto& r, auto&) { CpuRender::Flip(r, r.source->width, r.source->height); }},
        {"SpatialTransform", false,
         [](auto& r, auto&) { CpuRender::SpatialTransform(r, kWarp, r.source->width, r.source->height); }},
        {"SquareFilter", false, [](auto& r, auto&) { CpuRender::SquareFilter(r, 2); }},
        {"RecursiveGaussianX0", false, [](auto& r, auto&) { CpuRender::RecursiveGaussianX(r, 0.0); }},
        {"RecursiveGaussianY2", false, [](auto& r, auto&) { CpuRender::RecursiveGaussianY(r, 2.5); }},
        {"RecursiveGaussianX7", false, [](auto& r, auto&) { CpuRender::RecursiveGaussianX(r, 7.0); }},
        {"RecursiveGaussianY7", false, [](auto& r, auto&) { CpuRender::RecursiveGaussianY(r, 7.0); }},
        {"BlurVecX", false, [=](auto& r, auto&) { CpuRender::BlurVecX(r, sig); }},
        {"BlurVecY", false, [=](auto& r, auto&) { CpuRender::BlurVecY(r, sig); }},
        {"BlurAlphaX", false, [](auto& r, auto&) { CpuRender::BlurAlphaX(r, 3.0f); }},
        {"BlurAlphaY", false, [](auto& r, auto&) { CpuRender::BlurAlphaY(r, 3.0f); }},
        {"DownsampleX4", false, [](auto& r, auto&) { CpuRender::DownsampleX(r, 2, 4); }},
        {"DownsampleY2", false, [](auto& r, auto&) { CpuRender::DownsampleY(r, 2, 2); }},
    };
}

// The source and the starting destination are different noise, so a stray write outside the
// rectangle, even one copying the source, differs from `before`.
class KernelRules : public ::testing::Test {
protected:
    void SetUp() override {
        FillNoise(src, kW, kH, 1);
        FillNoise(before, kW, kH, 2);
        FillNoise(extras.b, kW, kH, 3);
        FillNoise(extras.c, kW, kH, 4);
        FillNoise(extras.m, kW, kH, 5);
    }
    // Runs the kernel from src into a fresh copy of `before`; returns the destination.
    void Run(const KernelCase& k, PixelRect rect, FloatBufferRGBA_IPP& dst) {
        // Each run starts from the same `before`, so one case's writes cannot leak into the next.
        CopyImage(before, dst);
        const KernelRegion r = Region(&src, &dst, rect.x0, rect.y0, rect.x1, rect.y1);
        k.run(r, extras);
    }
    // Every pixel outside the rectangle (cut to the image) still holds its old value.
    void ExpectOnlyInside(const KernelCase& k, PixelRect rect, const FloatBufferRGBA& dst) {
        int changedOutside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Uses the unclipped rectangle. Only pixels inside the image are visited, so a
                // rectangle past the edges is in effect cut to the image.
                const bool inside = x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1;
                // Compares the 16 bytes of the four floats, so NaN pixels compare by their bits
                // instead of failing ==.
                if (!inside && std::memcmp(&dst.Row(y)[x], &before.Row(y)[x], 16) != 0) ++changedOutside;
            }
        EXPECT_EQ(changedOutside, 0) << k.name << " over (" << rect.x0 << "," << rect.y0 << ")-(" << rect.x1 << ","
                                     << rect.y1 << ")";
    }

    static constexpr int kW = 13, kH = 11;  // odd width: every SIMD tail is reached
    FloatBufferRGBA_IPP src, before;
    Extras extras;
};

TEST_F(KernelRules, WriteOnlyInsideTheRectangleAndTheImage) {
    const PixelRect rects[] = {
        {3, 2, 12, 9},      // partial, odd width
        {5, 2, 5, 9},       // empty columns
        {3, 4, 12, 4},      // empty rows
        {6, 5, 7, 6},       // one pixel
        {20, 20, 30, 30},   // wholly outside
        {-9, -9, -2, -2},   // wholly before the origin
        {10, 8, 40, 40},    // reaching beyond the image
        {-3, -2, 4, 3},     // starting before the origin
    };
    // Every kernel is run over every rectangle, including empty, wholly outside and negative ones.
    for (const KernelCase& k : Kernels())
        for (const PixelRect& rect : rects) {
            FloatBufferRGBA_IPP dst;
            Run(k, rect, dst);
            ExpectOnlyInside(k, rect, dst);
        }
}

TEST_F(KernelRules, PointKernelsGiveTheSamePixelsInAPartialRectangleAndInPlace) {
    for (const KernelCase& k : Kernels()) {
        // Only point kernels qualify: for the others a pixel near the rectangle's edge depends on
        // neighbours outside it.
        if (!k.pointwise) continue;
        FloatBufferRGBA_IPP whole, part;
        Run(k, {0, 0, kW, kH}, whole);
        Run(k, {3, 2, 12, 9}, part);
        FloatBufferRGBA_IPP inPlace;
        CopyImage(src, inPlace);
        // In place the destination starts as the source, so compare against a run from src into a copy of src.
        FloatBufferRGBA_IPP apart;
        // Both copies start as the source, so the in-place run and the separate run begin from
        // identical destinations.
        CopyImage(src, apart);
        k.run(Region(&src, &apart, 0, 0, kW, kH), extras);
        // This run reads and writes the same buffer. It matches only if each pixel is read before
        // it is overwritten.
        k.run(Region(&inPlace, &inPlace, 0, 0, kW, kH), extras);
        EXPECT_TRUE(SameBits(apart, inPlace)) << k.name;
        // These loops cover exactly the partial rectangle {3, 2, 12, 9}.
        for (int y = 2; y < 9; ++y)
            for (int x = 3; x < 12; ++x)
                ASSERT_EQ(std::memcmp(&part.Row(y)[x], &whole.Row(y)[x], 16), 0) << k.name << " at " << x << "," << y;
    }
}

TEST(KernelThreads, SameBitsOnOneAndAllThreads) {
    FloatBufferRGBA_IPP src, start;
    Extras extras;
    // 261 is odd and wide enough for several chunks and SIMD tails. The region 1..260 by 2..44
    // leaves a one-pixel border untouched on each side.
    FillNoise(src, 261, 45, 7);
    FillNoise(start, 261, 45, 8);
    FillNoise(extras.b, 261, 45, 9);
    FillNoise(extras.c, 261, 45, 10);
    FillNoise(extras.m, 261, 45, 11);
    for (const KernelCase& k : Kernels()) {
        FloatBufferRGBA_IPP one, all;
        CopyImage(start, one);
        CopyImage(start, all);
        {
            ThreadCountScope t(1);
            k.run(Region(&src, &one, 1, 2, 260, 44), extras);
        }
        {
            ThreadCountScope t(16);
            k.run(Region(&src, &all, 1, 2, 260, 44), extras);
        }
        EXPECT_TRUE(SameBits(one, all)) << k.name;
        // The kernels built for SSE4, AVX2 and AVX-512 do the same float operations: the same bits.
        for (int build : {0, 1}) {
            FloatBufferRGBA_IPP narrower;
            CopyImage(start, narrower);
            (build == 0 ? Imaging::SetWideVectors : Imaging::SetWidestVectors)(false);
            k.run(Region(&src, &narrower, 1, 2, 260, 44), extras);
            // Both widths are switched back on before the next case, so every later run may again
            // use every width.
            Imaging::SetWideVectors(true);
            Imaging::SetWidestVectors(true);
            // The narrower builds are checked against the single-thread result at full width.
            EXPECT_TRUE(SameBits(one, narrower)) << k.name << (build == 0 ? ": SSE4 build" : ": AVX2 build");
        }
    }
}

}  // namespace
