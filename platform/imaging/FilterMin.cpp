#include "platform/imaging/FilterMin.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/imaging/ParallelRows.h"

namespace Imaging {

namespace {

// Rows are filtered in this many fixed blocks, each with its own padded work row; fixed so that
// the buffer size and the result do not depend on the thread count.
constexpr int kMaxBlocks = 64;

int BlockCount(int height) { return std::min(height, kMaxBlocks); }

// Floats of one work row: the area's width plus the border the mask reaches, four channels.
size_t PaddedRowFloats(int width, int maskSize) { return (static_cast<size_t>(width) + maskSize - 1) * 4; }

inline float Min(float a, float b) { return b < a ? b : a; }

template <class T>
T* RowAt(T* base, int step, int y) {
    using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + static_cast<ptrdiff_t>(y) * step);
}

}  // namespace

Status FilterMinBufferSize(int width, int height, int maskSize, int* bytes) {
    if (width <= 0 || height <= 0 || maskSize < 1) return kSizeError;
    const size_t total = PaddedRowFloats(width, maskSize) * sizeof(float) * BlockCount(height);
    if (total > INT_MAX) return kSizeError;
    if (bytes) *bytes = static_cast<int>(total);
    return kOk;
}

Status FilterMinBorderReplicateC4(const float* src, int srcStep, float* dst, int dstStep, int width, int height,
                                  int maskSize, int anchor, void* buffer) {
    if (width <= 0 || height <= 0 || maskSize < 1) return kSizeError;
    if (anchor < 0 || anchor >= maskSize) return kAnchorError;
    if (!buffer) return kMemoryError;
    const int blocks = BlockCount(height);
    const size_t padFloats = PaddedRowFloats(width, maskSize);
    const int n = 4 * width;
    // Separable: the vertical minimum of the rows the mask covers goes into the middle of a work row,
    // whose ends then repeat the first and last pixel; the horizontal minimum then reads the work
    // row without any edge test.
    ParallelRows(0, blocks, [&](int bBegin, int bEnd) {
        for (int b = bBegin; b < bEnd; ++b) {
            float* __restrict pad = static_cast<float*>(buffer) + padFloats * b;
            float* __restrict mid = pad + 4 * anchor;
            const int yBegin = static_cast<int>(static_cast<long>(height) * b / blocks);
            const int yEnd = static_cast<int>(static_cast<long>(height) * (b + 1) / blocks);
            for (int y = yBegin; y < yEnd; ++y) {
                const int top = std::max(0, y - anchor), bottom = std::min(height - 1, y - anchor + maskSize - 1);
                const float* first = RowAt(src, srcStep, top);
                for (int i = 0; i < n; ++i) mid[i] = first[i];
                for (int yy = top + 1; yy <= bottom; ++yy) {
                    const float* __restrict s = RowAt(src, srcStep, yy);
                    for (int i = 0; i < n; ++i) mid[i] = Min(mid[i], s[i]);
                }
                for (int p = 0; p < anchor; ++p)
                    for (int c = 0; c < 4; ++c) pad[4 * p + c] = mid[c];
                const float* last = mid + n - 4;
                for (int p = anchor + width; p < width + maskSize - 1; ++p)
                    for (int c = 0; c < 4; ++c) pad[4 * p + c] = last[c];
                float* __restrict d = RowAt(dst, dstStep, y);
                for (int i = 0; i < n; ++i) d[i] = pad[i];
                for (int k = 1; k < maskSize; ++k) {
                    const float* __restrict s = pad + 4 * k;
                    for (int i = 0; i < n; ++i) d[i] = Min(d[i], s[i]);
                }
            }
        }
    });
    return kOk;
}

}  // namespace Imaging
