// Mirror, affine warp, resize and the minimum filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "CpuRender/CpuRenderIntelF32.h"
#include "tests/support/FloatImages.h"

namespace {

using namespace TestImages;

bool Eq(const FloatPixelRGBA& p, const FloatPixelRGBA& q) { return std::memcmp(&p, &q, 16) == 0; }

TEST(Flip, TurnsTheImageByHalfATurn) {
    FloatBufferRGBA_IPP src, dst;
    FillNoise(src, 4, 2);
    FillConstant(dst, 4, 2, {0, 0, 0, 0});
    // The result is dst(x, y) = src(3 - x, 1 - y) for this 4 x 2 image.
    CpuRender::Flip(Whole(&src, &dst), 4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(Eq(dst.Row(y)[x], src.Row(1 - y)[3 - x])) << x << "," << y;
}

TEST(SpatialTransform, MatrixLayoutAndOutsideZero) {
    FloatBufferRGBA_IPP src, dst;
    FillNoise(src, 6, 5);
    // x' = x + 0.5 y + 2, y' = y + 1: row 1 holds the shear, row 3 the shift.
    const double m[16] = {1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 2, 1, 0, 1};
    FillConstant(dst, 9, 7, {-9, -9, -9, -9});
    // The output region is 9 x 7, larger than the 6 x 5 source, so some pixels map outside it.
    CpuRender::SpatialTransform(Region(&src, &dst, 0, 0, 9, 7), m, 6, 5);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // Inverting the map: sy = y - 1 and sx = x - 2 - 0.5 sy.
            const int sy = y - 1;
            const float sxf = x - 2 - 0.5f * sy;
            // Only even sy gives a whole sx under the 0.5 shear, so only those rows are compared
            // exactly; odd rows fall between pixels and are checked only when outside.
            if (sy >= 0 && sy < 5 && sy % 2 == 0 && sxf >= 0 && sxf <= 5) {
                EXPECT_TRUE(Eq(dst.Row(y)[x], src.Row(sy)[static_cast<int>(sxf)])) << x << "," << y;
            } else if (sy < 0 || sy >= 5 || sxf < 0 || sxf > 5) {
                EXPECT_TRUE(Eq(dst.Row(y)[x], FloatPixelRGBA{0, 0, 0, 0})) << x << "," << y;
            }
        }
}

TEST(Resize, SamplesAtPixelIndices) {
    FloatBufferRGBA_IPP src, half, twice;
    Fill(src, 100, 100, [](int x, int y) { return FloatPixelRGBA{float(x), float(y), float(x * y), 1}; });
    half.AllocatePixels(50, 50, false);
    // Halving reads src(2x, 2y) exactly, with no blending of neighbours.
    CpuRender::Resize(src, {0, 0, 100, 100}, half, {0, 0, 50, 50});
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 50; ++x) ASSERT_TRUE(Eq(half.Row(y)[x], src.Row(2 * y)[2 * x])) << "every second pixel, unblended";

    FloatBufferRGBA_IPP small;
    Fill(small, 4, 3, [](int x, int y) { return FloatPixelRGBA{float(x), float(y), 0, 1}; });
    twice.AllocatePixels(8, 6, false);
    CpuRender::Resize(small, {0, 0, 4, 3}, twice, {0, 0, 8, 6});
    // Output index times the 4 / 8 ratio gives the source position, with no half-pixel offset:
    // column 1 maps to 0.5, row 3 to 1.5.
    EXPECT_FLOAT_EQ(twice.Row(0)[1].r, 0.5f) << "halfway between columns 0 and 1";
    EXPECT_FLOAT_EQ(twice.Row(3)[0].g, 1.5f);
    // Column 7 maps to 3.5, past the last column 3, which is repeated.
    EXPECT_FLOAT_EQ(twice.Row(5)[7].r, 3.0f) << "the last column repeats";
    EXPECT_FLOAT_EQ(twice.Row(5)[7].g, 2.0f);
}

TEST(SquareFilter, MinimumWithTheRectanglesBorderReplicated) {
    FloatBufferRGBA_IPP src, dst;
    FillNoise(src, 12, 9, 3);
    // Radii past the rectangle give the rectangle's own minimum, however large.
    for (int radius : {0, 1, 2, 9, 1 << 30}) {
        FillConstant(dst, 12, 9, {-9, -9, -9, -9});
        // The rectangle's own edges are the border: pixels outside it are never read.
        ASSERT_EQ(CpuRender::SquareFilter(Region(&src, &dst, 2, 1, 11, 8), radius), 0);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x)
                for (int c = 0; c < 4; ++c) {
                    const bool inside = x >= 2 && x < 11 && y >= 1 && y < 8;
                    float want = -9;
                    if (inside) {
                        want = 1e30f;
                        // Twelve steps already cover the 9 x 7 rectangle, so clamping the
                        // reference loop keeps huge radii cheap without changing the minimum.
                        const int reach = std::min(radius, 12);
                        for (int j = -reach; j <= reach; ++j)
                            for (int i = -reach; i <= reach; ++i)
                                want = std::min(want, Channel(src.Row(std::clamp(y + j, 1, 7))[std::clamp(x + i, 2, 10)], c));
                    }
                    ASSERT_EQ(Channel(dst.Row(y)[x], c), want) << "radius " << radius << " at " << x << "," << y;
                }
    }
    // A single bright pixel disappears at radius 1; a negative radius writes nothing.
    FillConstant(src, 5, 5, {0.1f, 0.1f, 0.1f, 0.1f});
    src.Row(2)[2] = {5, 5, 5, 5};
    FillConstant(dst, 5, 5, {-9, -9, -9, -9});
    // A negative radius returns nonzero and leaves dst untouched.
    EXPECT_NE(CpuRender::SquareFilter(Whole(&src, &dst), -1), 0);
    EXPECT_EQ(dst.Row(2)[2].r, -9.0f);
    EXPECT_EQ(CpuRender::SquareFilter(Whole(&src, &dst), 1), 0);
    // The 3 x 3 minimum around the lone bright pixel is its 0.1 neighbours.
    EXPECT_EQ(dst.Row(2)[2].r, 0.1f);
}

}  // namespace
