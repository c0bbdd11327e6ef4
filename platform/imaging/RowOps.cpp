/*
 * Provides per-row sample primitives: float copy and zero, 3- and 4-channel repacking, conversions
 * between float and 8- or 16-bit codes, and a 3x4 colour matrix on RGBA pixels. Each call works on
 * one contiguous run with no state.
 */
#include "platform/imaging/RowOps.h"

#include <cmath>
#include <cstring>

namespace Imaging {

void CopyFloat(const float* src, float* dst, int n) {
    // memcpy needs buffers that do not overlap, so identical pointers return before it; a count of
    // zero or less writes nothing.
    if (src == dst || n <= 0) return;
    std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(float));
}

void ZeroFloat(float* dst, int n) {
    if (n > 0) std::memset(dst, 0, static_cast<size_t>(n) * sizeof(float));
}

void CopyC4ToC3(const float* __restrict src, float* __restrict dst, int pixels) {
    for (int i = 0; i < pixels; ++i) {
        // Pixel i reads samples 4i to 4i + 2 and writes 3i to 3i + 2; __restrict requires that the
        // buffers not overlap.
        dst[3 * i + 0] = src[4 * i + 0];
        dst[3 * i + 1] = src[4 * i + 1];
        dst[3 * i + 2] = src[4 * i + 2];
    }
}

void CopyC3ToC4(const float* __restrict src, float* __restrict dst, int pixels) {
    for (int i = 0; i < pixels; ++i) {
        dst[4 * i + 0] = src[3 * i + 0];
        dst[4 * i + 1] = src[3 * i + 1];
        dst[4 * i + 2] = src[3 * i + 2];
    }
}

void Scale32fTo8uC3(const float* __restrict src, uint8_t* __restrict dst, int pixels) {
    const int n = 3 * pixels;
    // Example: 0.5 scales to 127.5, which rounds to the even 128; 1.2 saturates at 255.
    for (int i = 0; i < n; ++i) dst[i] = RoundToCode<uint8_t>(src[i] * 255.0f, 255.0f);
}

void Scale8uTo32fC3(const uint8_t* __restrict src, float* __restrict dst, int pixels) {
    const int n = 3 * pixels;
    // 255 maps to exactly 1.0.
    for (int i = 0; i < n; ++i) dst[i] = static_cast<float>(src[i]) / 255.0f;
}

void Convert32fTo16uC3(const float* __restrict src, uint16_t* __restrict dst, int pixels) {
    const int n = 3 * pixels;
    // Samples are not scaled: 70000 saturates to 65535 and -1 becomes 0.
    for (int i = 0; i < n; ++i) dst[i] = RoundToCode<uint16_t>(src[i], 65535.0f);
}

void Convert16uTo32fC3(const uint16_t* __restrict src, float* __restrict dst, int pixels) {
    const int n = 3 * pixels;
    for (int i = 0; i < n; ++i) dst[i] = static_cast<float>(src[i]);
}

void ColorTwistC4(const float* src, float* dst, int pixels, const float twist[3][4]) {
    // The twelve coefficients are read into locals once rather than on every pixel. Channel 3 of
    // dst is never written.
    const float t00 = twist[0][0], t01 = twist[0][1], t02 = twist[0][2], t03 = twist[0][3];
    const float t10 = twist[1][0], t11 = twist[1][1], t12 = twist[1][2], t13 = twist[1][3];
    const float t20 = twist[2][0], t21 = twist[2][1], t22 = twist[2][2], t23 = twist[2][3];
    // In place is allowed: each pixel is read whole before any of its channels is written.
    for (int i = 0; i < pixels; ++i) {
        const float r = src[4 * i], g = src[4 * i + 1], b = src[4 * i + 2];
        dst[4 * i + 0] = t00 * r + t01 * g + t02 * b + t03;
        dst[4 * i + 1] = t10 * r + t11 * g + t12 * b + t13;
        dst[4 * i + 2] = t20 * r + t21 * g + t22 * b + t23;
    }
}

}  // namespace Imaging
