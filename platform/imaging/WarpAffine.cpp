/*
 * Inverts the forward affine map once, then ParallelRows hands destination rows to workers. Each
 * row maps its pixels back to the source, skips those that land outside it, and blends the four
 * nearest source pixels channel by channel. Pixels outside the rectangle or the source are left
 * untouched, and kOk is returned even when none is written.
 */
#include "platform/imaging/WarpAffine.h"

#include <xmmintrin.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/imaging/ParallelRows.h"

namespace Imaging {

Status WarpAffineBilinearC4(const float* src, int srcWidth, int srcHeight, int srcStep, float* dst, int dstStep,
                            int dx0, int dy0, int dx1, int dy1, const double c[2][3]) {
    if (srcWidth <= 0 || srcHeight <= 0 || dx0 >= dx1 || dy0 >= dy1) return kSizeError;
    const double det = c[0][0] * c[1][1] - c[0][1] * c[1][0];
    // A zero or non-finite determinant has no usable inverse; the negated test also rejects NaN.
    if (!(std::isfinite(det) && det != 0.0)) return kCoeffError;
    // Inverse map, destination to source.
    const double i00 = c[1][1] / det, i01 = -c[0][1] / det;
    const double i10 = -c[1][0] / det, i11 = c[0][0] / det;
    // For example, c = {{2,0,10},{0,2,0}} gives det 4, i00 0.5 and i02 -5, so destination x 20
    // reads source x 5.
    const double i02 = -(i00 * c[0][2] + i01 * c[1][2]);
    const double i12 = -(i10 * c[0][2] + i11 * c[1][2]);
    if (!(std::isfinite(i02) && std::isfinite(i12))) return kCoeffError;
    const double maxX = srcWidth - 1, maxY = srcHeight - 1;
    const auto* srcBytes = reinterpret_cast<const uint8_t*>(src);
    auto* dstBytes = reinterpret_cast<uint8_t*>(dst);

    ParallelRows(dy0, dy1, [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) {
            float* d = reinterpret_cast<float*>(dstBytes + static_cast<ptrdiff_t>(y) * dstStep);
            // The y terms are fixed for the row, so each pixel adds only its x term.
            const double rowX = i01 * y + i02, rowY = i11 * y + i12;
            for (int x = dx0; x < dx1; ++x) {
                const double xs = i00 * x + rowX, ys = i10 * x + rowY;
                // Both ends of the source count as inside; NaN fails both tests.
                if (!(xs >= 0.0 && xs <= maxX && ys >= 0.0 && ys <= maxY)) continue;
                const int ix = static_cast<int>(xs), iy = static_cast<int>(ys);
                // Truncation equals floor here because both coordinates are non-negative. At the
                // far edge, with width 4 and xs 3.0, ix is 3 and the neighbour is clamped to 3;
                // its weight fx is 0.
                const int ix1 = ix + 1 < srcWidth ? ix + 1 : ix, iy1 = iy + 1 < srcHeight ? iy + 1 : iy;
                const float fx = static_cast<float>(xs - ix), fy = static_cast<float>(ys - iy);
                const float* r0 = reinterpret_cast<const float*>(srcBytes + static_cast<ptrdiff_t>(iy) * srcStep);
                const float* r1 = reinterpret_cast<const float*>(srcBytes + static_cast<ptrdiff_t>(iy1) * srcStep);
                // The four channels side by side, each with the same single-precision steps.
                const __m128 vx = _mm_set1_ps(fx), vy = _mm_set1_ps(fy);
                const __m128 a = _mm_loadu_ps(r0 + 4 * ix), b = _mm_loadu_ps(r0 + 4 * ix1);
                const __m128 cc = _mm_loadu_ps(r1 + 4 * ix), dd = _mm_loadu_ps(r1 + 4 * ix1);
                const __m128 top = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), vx));
                const __m128 bottom = _mm_add_ps(cc, _mm_mul_ps(_mm_sub_ps(dd, cc), vx));
                _mm_storeu_ps(d + 4 * x, _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bottom, top), vy)));
            }
        }
    });
    return kOk;
}

}  // namespace Imaging
