/*
 * Checks CpuContext operations on small filled frames. Each test fills fullImage, calls
 * BeginFrame, chains operations and reads CurrentImage. A frame's first operation writes into a
 * fresh buffer and leaves fullImage as loaded; later point operations rewrite that same buffer.
 * Inputs that are missing or too small make an operation return false instead of reading past the
 * end. Proxy mode needs BuildProxy before BeginFrame(true), and the CPU level override is reset to
 * -1 once a test has finished with it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CpuRender/CpuBlur.h"
#include "platform/imaging/CpuFeatures.h"
#include "render/cpu/CpuContext.h"
#include "tests/support/FloatImages.h"

namespace {

using TestImages::Fill;
using TestImages::FillConstant;

// Red starts negative (-0.2 at x = 0), so the clamp can be seen, and alpha rises with x; at (4, 2)
// this is r 0.2, g 0.2, b 0.3, a 0.65.
FloatPixelRGBA Base(int x, int y) { return {0.1f * x - 0.2f, 0.05f * y + 0.1f, 0.3f, 0.25f + 0.1f * x}; }

TEST(CpuContextOps, PointOperationsWorkInPlaceAfterTheFirst) {
    CpuContext ctx;
    Fill(ctx.fullImage, 5, 3, Base);
    FloatBufferRGBA original;
    TestImages::CopyImage(ctx.fullImage, original);
    ctx.BeginFrame(false);
    ASSERT_TRUE(ctx.MulScalar(2.0));
    FloatBufferRGBA* result = ctx.CurrentImage();
    EXPECT_NE(result, &ctx.fullImage);
    EXPECT_TRUE(TestImages::SameBits(ctx.fullImage, original)) << "the loaded frame keeps its pixels";
    EXPECT_FLOAT_EQ(result->Row(2)[4].r, 2 * Base(4, 2).r);
    EXPECT_FLOAT_EQ(result->Row(2)[4].a, Base(4, 2).a);
    // The identity matrix clamps negatives and sets alpha to 1.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_TRUE(ctx.MulMat(identity));
    // Base(0, 0).r doubled is -0.4, which the matrix step clamps to 0.
    EXPECT_EQ(result->Row(0)[0].r, 0.0f);
    EXPECT_EQ(result->Row(0)[0].a, 1.0f);
    // The fourth factor doubles alpha, which is 1 after MulMat, giving 2. Green is halved back to
    // Base.g, and PowVec then squares red only. At (3, 1) red goes 0.1 to 0.2 to 0.04.
    ASSERT_TRUE(ctx.MulVec(1, 0.5, 1, 2));
    ASSERT_TRUE(ctx.PowVec(2, 1, 1, 1));
    EXPECT_EQ(ctx.CurrentImage(), result) << "later point operations rewrite the same buffer";
    EXPECT_FLOAT_EQ(result->Row(1)[3].r, std::pow(2 * Base(3, 1).r, 2.0f));
    EXPECT_FLOAT_EQ(result->Row(1)[3].g, Base(3, 1).g);
    EXPECT_FLOAT_EQ(result->Row(1)[3].a, 2.0f);
}

TEST(CpuContextOps, FirstOperationsThatWriteOnlySomeChannelsKeepTheOthers) {
    // SetAlpha writes only alpha, DotProduct below level 3 only colour: as a frame's first operation
    // their fresh buffer must still carry the other channels of the loaded frame.
    for (int level : {1, 3}) {
        // Each level runs the same checks, since the two levels differ in whether DotProduct
        // writes alpha.
        Imaging::SetCpuLevelOverride(level);
        CpuContext ctx;
        Fill(ctx.fullImage, 4, 2, Base);
        ctx.BeginFrame(false);
        ASSERT_TRUE(ctx.SetAlpha(0.5f));
        EXPECT_FLOAT_EQ(ctx.CurrentImage()->Row(1)[3].r, Base(3, 1).r);
        EXPECT_FLOAT_EQ(ctx.CurrentImage()->Row(1)[3].a, 0.5f);
        // A second BeginFrame makes DotProduct the first operation of its own frame, so its fresh
        // buffer is tested too.
        ctx.BeginFrame(false);
        ASSERT_TRUE(ctx.DotProduct(0.25, 0.5, 0.25));
        const FloatPixelRGBA& p = ctx.CurrentImage()->Row(1)[2];
        // At (2, 1), with r 0, g 0.15 and b 0.3, the sum is 0 + 0.075 + 0.075 = 0.15, which is
        // written into green.
        EXPECT_FLOAT_EQ(p.g, 0.25f * Base(2, 1).r + 0.5f * Base(2, 1).g + 0.25f * Base(2, 1).b);
        EXPECT_FLOAT_EQ(p.a, level == 3 ? 0.0f : Base(2, 1).a) << "level " << level;
    }
    // Runs after the loop so the last level set here is not left in force for later tests.
    Imaging::SetCpuLevelOverride(-1);
}

TEST(CpuContextOps, TransferCurves) {
    CpuContext ctx;
    FillConstant(ctx.fullImage, 3, 2, {0.5f, 0.25f, 0.0f, 1.0f});
    ctx.BeginFrame(false);
    // Encoding 0.5 with gamma 2.2 gives about 0.730. ToLinear with the same curve should return
    // green to 0.25.
    ASSERT_TRUE(ctx.FromLinear(2.2, 0, 0, 0, false, false));
    EXPECT_NEAR(ctx.CurrentImage()->Row(1)[2].r, std::pow(0.5, 1 / 2.2), 1e-5);
    ASSERT_TRUE(ctx.ToLinear(2.2, 0, 0, 0, 0, 0, false, false));
    EXPECT_NEAR(ctx.CurrentImage()->Row(1)[2].g, 0.25, 1e-5);
    // The transfer curves wrote into the current image, not into the loaded frame.
    EXPECT_EQ(ctx.fullImage.Row(0)[0].r, 0.5f);
    // The full image itself, encoded with the sRGB curve whatever the current image is.
    ASSERT_TRUE(ctx.FromLinearFull());
    // The sRGB encoding of 0.5 is about 0.735.
    EXPECT_NEAR(ctx.fullImage.Row(1)[1].r, 1.055 * std::pow(0.5, 1 / 2.4) - 0.055, 1e-4);
    ctx.fullImage.FreePixels();
    // With its pixels freed, the full image cannot be encoded, so the call fails.
    EXPECT_FALSE(ctx.FromLinearFull());
}

TEST(CpuContextOps, RecursiveGaussianSigmaIsAFractionOfTheWidth) {
    CpuContext ctx;
    TestImages::FillNoise(ctx.fullImage, 2000, 250);
    // Size 0.1 blurs a 2000-pixel-wide frame by sigma 2000 x 0.018 = 36.
    FloatBufferRGBA_IPP tmp, want;
    ASSERT_TRUE(tmp.AllocatePixels(2000, 250, false));
    ASSERT_TRUE(want.AllocatePixels(2000, 250, false));
    // The reference runs Y before X because the call must match it bit for bit, and a different
    // order could round differently.
    CpuRender::RecursiveGaussianY(TestImages::Whole(&ctx.fullImage, &tmp), 36.0);
    CpuRender::RecursiveGaussianX(TestImages::Whole(&tmp, &want), 36.0);
    ctx.BeginFrame(false);
    ASSERT_TRUE(ctx.RecursiveGaussian(0.1, false, false));
    EXPECT_TRUE(TestImages::SameBits(*ctx.CurrentImage(), want));

    // In proxy mode (500,000 pixels: scale 2) the reduced image gets 1 + 36 / 2.
    ctx.BuildProxy();
    ASSERT_EQ(ctx.proxyScale, 2.0);
    ctx.BeginFrame(true);
    KernelRegion y = TestImages::Region(&ctx.proxyImage, &tmp, 0, 0, 1000, 125);
    KernelRegion x = TestImages::Region(&tmp, &want, 0, 0, 1000, 125);
    CpuRender::RecursiveGaussianY(y, 19.0);
    CpuRender::RecursiveGaussianX(x, 19.0);
    ASSERT_TRUE(ctx.RecursiveGaussian(0.1, false, false));
    // Nine samples cover the proxy's edges and middle.
    for (int row : {0, 60, 124})
        for (int col : {0, 500, 999}) EXPECT_EQ(ctx.CurrentImage()->Row(row)[col].g, want.Row(row)[col].g);

    ctx.BeginFrame(false);
    EXPECT_TRUE(ctx.RecursiveGaussian(3.0, true, true));
    EXPECT_EQ(ctx.CurrentImage(), &ctx.fullImage) << "both passes skipped: nothing done";
}

TEST(CpuContextOps, BlendsAndCopies) {
    CpuContext ctx;
    Fill(ctx.fullImage, 4, 3, Base);
    FloatBufferRGBA other;
    FillConstant(other, 4, 3, {1.0f, 1.0f, 1.0f, 0.125f});
    ctx.BeginFrame(false);
    // There is no current region yet, so the copy is refused.
    EXPECT_FALSE(ctx.CopyRegionFrom(&other)) << "no operation in this frame yet";
    ASSERT_TRUE(ctx.MulScalar(2.0));
    ASSERT_TRUE(ctx.BlendWithBuffer(1.0, &other));
    EXPECT_FLOAT_EQ(ctx.CurrentImage()->Row(2)[1].r, 2 * Base(1, 2).r);
    EXPECT_FLOAT_EQ(ctx.CurrentImage()->Row(2)[1].a, 0.125f);
    ASSERT_TRUE(ctx.BlendWithBuffer(0.7, nullptr));  // with the loaded frame
    // At (1, 2) Base green is 0.2, so 0.7 x 0.4 + 0.3 x 0.2 = 0.34; alpha returns to the loaded
    // frame's.
    EXPECT_NEAR(ctx.CurrentImage()->Row(2)[1].g, 0.7 * 2 * Base(1, 2).g + 0.3 * Base(1, 2).g, 1e-6);
    EXPECT_FLOAT_EQ(ctx.CurrentImage()->Row(2)[1].a, Base(1, 2).a);
    ASSERT_TRUE(ctx.MulAddBlendWith(&other));
    // At (3, 0) the alpha is 0.55 x 0.125 = 0.06875.
    EXPECT_FLOAT_EQ(ctx.CurrentImage()->Row(0)[3].a, Base(3, 0).a * 0.125f);

    // Images that do not cover the frame are refused rather than read past their end.
    FloatBufferRGBA small;
    FillConstant(small, 2, 2, {1, 1, 1, 1});
    EXPECT_FALSE(ctx.BlendWithBuffer(0.5, &small));
    EXPECT_FALSE(ctx.MulAddBlendWith(&small));
    EXPECT_FALSE(ctx.MulAddBlendWith(nullptr));

    // Copying from the 2 x 2 image fills only the top-left 2 x 2 of the current image.
    ASSERT_TRUE(ctx.CopyRegionFrom(&small));
    EXPECT_EQ(ctx.CurrentImage()->Row(1)[1].r, 1.0f);
    EXPECT_NE(ctx.CurrentImage()->Row(2)[2].r, 1.0f) << "only the common size is copied";

    FloatBufferRGBA into;
    ctx.CopyInto(&into);
    ASSERT_EQ(into.width, 4);
    EXPECT_EQ(into.Row(1)[1].r, 1.0f);
    EXPECT_EQ(into.Row(2)[3].a, ctx.CurrentImage()->Row(2)[3].a);
}

TEST(CpuContextOps, DuplicateDownsampleAndResize) {
    CpuContext ctx;
    Fill(ctx.fullImage, 6, 4, Base);
    ctx.BeginFrame(false);
    // With null data, Duplicate makes a new current image holding a copy of the loaded frame.
    CpuContext::Duplicate(ctx, nullptr);
    ASSERT_NE(ctx.CurrentImage(), &ctx.fullImage);
    EXPECT_TRUE(TestImages::SameBits(*ctx.CurrentImage(), ctx.fullImage));

    // Factor 2, 4 taps, margin 8 on 1000 x 600 covers rows up to 308 and columns up to 508.
    FillConstant(ctx.fullImage, 1000, 600, {0.5f, 0.5f, 0.5f, 0.5f});
    ctx.BeginFrame(false);
    ctx.Downsample(2, 4, 8);
    EXPECT_EQ(ctx.CurrentImage()->Row(307)[507].b, 0.5f);
    EXPECT_EQ(ctx.CurrentImage()->Row(0)[0].r, 0.5f);

    FloatBufferRGBA a, b;
    Fill(a, 100, 100, [](int x, int y) { return FloatPixelRGBA{float(x), float(y), 0, 1}; });
    ASSERT_TRUE(b.AllocatePixels(50, 50, false));
    // Resize returns 1 on success and 0 on refusal. Halving maps destination column 9 to source
    // column 18.
    EXPECT_EQ(ctx.Resize(&a, {0, 0, 100, 100}, &b, {0, 0, 50, 50}), 1);
    EXPECT_EQ(b.Row(7)[9].r, 18.0f) << "every second pixel";
    // A 51-wide rectangle is larger than b, which is 50 wide.
    EXPECT_EQ(ctx.Resize(&a, {0, 0, 100, 100}, &b, {0, 0, 51, 50}), 0) << "destination rectangle too large";
    EXPECT_EQ(ctx.Resize(&a, {0, 0, 0, 100}, &b, {0, 0, 50, 50}), 0) << "empty source";
    EXPECT_EQ(ctx.Resize(nullptr, {0, 0, 1, 1}, &b, {0, 0, 1, 1}), 0);
}

}  // namespace

namespace {

TEST(CpuContextOps, ShapeMaskTypesChooseTheModeAndTheRegion) {
    CpuContext ctx;
    FillConstant(ctx.fullImage, 20, 20, {0.5f, 0.5f, 0.5f, 0.0f});
    ctx.BeginFrame(false);
    // Types 6 and above work on the current region, which does not exist before an operation.
    EXPECT_FALSE(ctx.ShapeMask(0, 7, 10, 15, 10, 5, 4, 0.2, 0, 0, 1.0, 1.0f, nullptr));
    ASSERT_TRUE(ctx.MulScalar(2.0));
    FloatBufferRGBA* current = ctx.CurrentImage();
    // Type 0: mode 4, the image inside the shape and the loaded frame far outside it.
    ASSERT_TRUE(ctx.ShapeMask(0, 0, 10, 15, 10, 5, 4, 0.2, 0, 0, 1.0, 1.0f, nullptr));
    EXPECT_EQ(ctx.CurrentImage(), current);
    // Inside the shape the current image shows 2 x 0.5 = 1.0; the corner shows the loaded frame's
    // 0.5.
    EXPECT_FLOAT_EQ(current->Row(10)[10].r, 1.0f);
    EXPECT_FLOAT_EQ(current->Row(0)[0].r, 0.5f);
    // Type 7: mode 10, alpha raised to the weight, colour kept, no new operation.
    ASSERT_TRUE(ctx.ShapeMask(1, 7, 10, 15, 10, 5, 4, 0.2, 0, 0, 1.0, 1.0f, nullptr));
    EXPECT_EQ(ctx.CurrentImage(), current);
    EXPECT_FLOAT_EQ(current->Row(10)[10].a, 1.0f);
    EXPECT_FLOAT_EQ(current->Row(0)[0].a, 0.0f);
    // Green still carries MulScalar's 1.0, because type 7 leaves colour alone.
    EXPECT_FLOAT_EQ(current->Row(10)[10].g, 1.0f);
    // An other image smaller than the frame is refused.
    FloatBufferRGBA small;
    FillConstant(small, 5, 5, {0, 0, 0, 0});
    // The 5 x 5 image is smaller than the 20 x 20 frame.
    EXPECT_FALSE(ctx.ShapeMask(0, 0, 10, 15, 10, 5, 4, 0.2, 0, 0, 1.0, 1.0f, &small));
}

}  // namespace
