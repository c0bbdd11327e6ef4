/*
 * Converts rows of a float RGBA image to and from 8- and 16-bit integer channels, and averages a
 * rectangle of it. Each row routine first clips the requested span with ClipSpan. It then walks
 * the pixels as one flat run of four floats per pixel, starting at the first pixel's r. So the
 * integer buffers hold count × 4 values, in the same order as the floats.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/tools/GenericWorld.h"
#include "platform/imaging/RowOps.h"

namespace {

// Clips (x, count) to row y of an image; false when nothing is left. A negative x drops the
// pixels left of the image, but the external row still pairs its first sample with column 0.
inline bool ClipSpan(const FloatBufferRGBA& img, int y, int& x, int& count) {
    if (!img.pixels || y < 0 || y >= img.height) return false;
    // A missing pixel buffer or a row outside the image gives no span. Example: x = -3 and count =
    // 10 on a 5-pixel-wide image leave x = 0 and count = 5.
    if (x < 0) {
        count += x;
        x = 0;
    }
    count = std::min(count, img.width - x);
    return count > 0;
}

template <class Int, int Top>
void ReadRow(const FloatBufferRGBA& img, Int* dst, int x, int y, int count) {
    if (!ClipSpan(img, y, x, count)) return;
    const float* s = &img.Row(y)[x].r;
    const float scale = static_cast<float>(Top);
    const int n = count * 4;
    // Each float is multiplied by the top code (255 or 65535) and passed to Imaging::RoundToCode,
    // with that same top as its second argument.
    for (int i = 0; i < n; ++i) dst[i] = Imaging::RoundToCode<Int>(s[i] * scale, scale);
}

template <class Int>
void WriteRow(FloatBufferRGBA& img, const Int* src, int x, int y, int count, float scale) {
    if (!ClipSpan(img, y, x, count)) return;
    float* d = &img.Row(y)[x].r;
    const int n = count * 4;
    // Widening needs no rounding, only a multiply: the 8-bit code 128 becomes about 0.502.
    for (int i = 0; i < n; ++i) d[i] = static_cast<float>(src[i]) * scale;
}

}  // namespace

template <>
void FloatBufferRGBA::ReadRow8(uint8_t* dst, int x, int y, int count) const {
    ReadRow<uint8_t, 255>(*this, dst, x, y, count);
}

template <>
void FloatBufferRGBA::ReadRow16(uint16_t* dst, int x, int y, int count) const {
    ReadRow<uint16_t, 65535>(*this, dst, x, y, count);
}

// The float nearest 1/255 and 1/65535, as the frame formats have always been widened.
template <>
void FloatBufferRGBA::WriteRow8(const uint8_t* src, int x, int y, int count) {
    WriteRow(*this, src, x, y, count, 0.003921569f);
}

template <>
void FloatBufferRGBA::WriteRow16(const uint16_t* src, int x, int y, int count) {
    WriteRow(*this, src, x, y, count, 1.5259022e-05f);
}

template <>
void FloatBufferRGBA::AverageRect(int left, int top, int right, int bottom, float out[4]) const {
    // The rectangle is clipped to the image first. Example: (-2, 0, 3, 2) on a 2-pixel-wide image
    // becomes (0, 0, 2, 2), and the sums are divided by 4.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    // An empty clipped rectangle, or an image without pixels, leaves all four outputs at 0, so the
    // division below never sees a zero area.
    if (!pixels || left >= right || top >= bottom) return;
    // Sums are kept in double, so a large rectangle does not lose the small terms that a float
    // total would drop.
    double sum[4] = {0, 0, 0, 0};
    for (int y = top; y < bottom; ++y) {
        const FloatPixelRGBA* p = Row(y);
        for (int x = left; x < right; ++x) {
            sum[0] += p[x].r;
            sum[1] += p[x].g;
            sum[2] += p[x].b;
            sum[3] += p[x].a;
        }
    }
    const double n = static_cast<double>(right - left) * static_cast<double>(bottom - top);
    for (int c = 0; c < 4; ++c) out[c] = static_cast<float>(sum[c] / n);
}
