/*
 * Tests the bilinear affine warp for four-channel float images. A pixel inside the destination
 * rectangle whose mapped source position lies within the source must match a direct bilinear
 * sample, and every other pixel must keep kUnset. Separate tests show the identity reaching the
 * last source row and column, and a singular transform being refused with nothing written.
 */
#include "platform/imaging/WarpAffine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/FloatImages.h"

namespace {

constexpr float kUnset = -7.0f;

struct Image {
    int w, h;
    std::vector<float> px;
    Image(int w_, int h_, float v) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, v) {}
    float& At(int x, int y, int c) { return px[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};

// Direct bilinear sampling at the inverse-mapped position, in double.
float Reference(Image& src, double xs, double ys, int c) {
    const int x0 = static_cast<int>(std::floor(xs)), y0 = static_cast<int>(std::floor(ys));
    // Clamping x1 and y1 keeps a position exactly on the last column or row, where fx or fy is 0,
    // from reading past the edge.
    const int x1 = std::min(x0 + 1, src.w - 1), y1 = std::min(y0 + 1, src.h - 1);
    const double fx = xs - x0, fy = ys - y0;
    return static_cast<float>((1 - fy) * ((1 - fx) * src.At(x0, y0, c) + fx * src.At(x1, y0, c)) +
                              fy * ((1 - fx) * src.At(x0, y1, c) + fx * src.At(x1, y1, c)));
}

TEST(WarpAffine, MatchesDirectBilinearAndLeavesOutsidePixels) {
    Image src(9, 7, 0.0f);
    for (size_t i = 0; i < src.px.size(); ++i) src.px[i] = TestImages::Noise(static_cast<int>(i), 0, 5);
    // Rotation by 0.3 rad, scale 1.4 and a shift: some destination pixels fall outside the source.
    const double a = 0.3, s = 1.4;
    // The coefficients map a source point to the destination: x' = c00 x + c01 y + c02 and y' =
    // c10 x + c11 y + c12.
    const double c[2][3] = {{s * std::cos(a), -s * std::sin(a), 3.2}, {s * std::sin(a), s * std::cos(a), -1.7}};
    Image dst(15, 13, kUnset);
    // The four numbers after the destination step give the rectangle: x from 2 up to 14 and y from
    // 1 up to 12, both ends exclusive, as inRect below uses.
    ASSERT_EQ(Imaging::WarpAffineBilinearC4(src.px.data(), src.w, src.h, src.w * 16, dst.px.data(), dst.w * 16, 2, 1, 14,
                                            12, c),
              Imaging::kOk);
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    int inside = 0, outside = 0;
    for (int y = 0; y < dst.h; ++y)
        for (int x = 0; x < dst.w; ++x) {
            const double dx = x - c[0][2], dy = y - c[1][2];
            // Inverts the 2 x 2 part by Cramer's rule to find the source position each destination
            // pixel samples.
            const double xs = (c[1][1] * dx - c[0][1] * dy) / det, ys = (-c[1][0] * dx + c[0][0] * dy) / det;
            const bool inRect = x >= 2 && x < 14 && y >= 1 && y < 12;
            // The source area is closed, so a position exactly on w - 1 or h - 1 still counts as
            // landing.
            const bool lands = xs >= 0 && xs <= src.w - 1 && ys >= 0 && ys <= src.h - 1;
            for (int ch = 0; ch < 4; ++ch) {
                if (inRect && lands)
                    EXPECT_NEAR(dst.At(x, y, ch), Reference(src, xs, ys, ch), 1e-5) << x << "," << y;
                else
                    EXPECT_EQ(dst.At(x, y, ch), kUnset) << x << "," << y;
            }
            (inRect && lands ? inside : outside)++;
        }
    // Requiring more than 20 of each makes sure the case tests both sampled and skipped pixels.
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 20);
}

TEST(WarpAffine, IdentityCopiesIncludingTheLastRowAndColumn) {
    Image src(5, 4, 0.0f);
    for (size_t i = 0; i < src.px.size(); ++i) src.px[i] = static_cast<float>(i);
    Image dst(6, 5, kUnset);
    const double id[2][3] = {{1, 0, 0}, {0, 1, 0}};
    ASSERT_EQ(Imaging::WarpAffineBilinearC4(src.px.data(), 5, 4, 80, dst.px.data(), 96, 0, 0, 6, 5, id), Imaging::kOk);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(dst.At(x, y, ch), x < 5 && y < 4 ? src.At(x, y, ch) : kUnset);
}

TEST(WarpAffine, RefusesASingularTransform) {
    Image src(4, 4, 1.0f), dst(4, 4, kUnset);
    // The determinant is 1 * 4 - 2 * 2 = 0, so the transform has no inverse.
    const double flat[2][3] = {{1, 2, 0}, {2, 4, 0}};
    EXPECT_EQ(Imaging::WarpAffineBilinearC4(src.px.data(), 4, 4, 64, dst.px.data(), 64, 0, 0, 4, 4, flat),
              Imaging::kCoeffError);
    EXPECT_EQ(dst.px, std::vector<float>(64, kUnset));
}

}  // namespace
