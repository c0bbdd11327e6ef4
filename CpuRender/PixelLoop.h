#pragma once
// The row loops the point kernels share: rows split by Imaging::ParallelRows, each pixel one
// four-float vector. Unaligned loads: plain FloatBufferRGBA rows are only 16-byte aligned by luck.
#include <smmintrin.h>

#include "CpuRender/KernelFrame.h"
#include "platform/imaging/ParallelRows.h"

namespace CpuPixels {

inline __m128 Load(const FloatPixelRGBA* p) { return _mm_loadu_ps(&p->r); }
inline void Store(FloatPixelRGBA* p, __m128 v) { _mm_storeu_ps(&p->r, v); }

// d = op(s) for every pixel of the region; nothing for an invalid region.
template <class PixelOp>
void MapPixels(const KernelRegion& region, const PixelOp& op) {
    if (!region.IsValid()) return;
    const int width = region.Width();
    Imaging::ParallelRows(region.y0, region.y1, [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) {
            const FloatPixelRGBA* s = region.Src(y);
            FloatPixelRGBA* d = region.Dst(y);
            for (int x = 0; x < width; ++x) Store(d + x, op(Load(s + x)));
        }
    });
}

// rowOp(y, source row, destination row, width) for every row; the rows start at column x0.
template <class RowOp>
void MapRows(const KernelRegion& region, const RowOp& rowOp) {
    if (!region.IsValid()) return;
    const int width = region.Width();
    Imaging::ParallelRows(region.y0, region.y1, [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) rowOp(y, region.Src(y), region.Dst(y), width);
    });
}

}  // namespace CpuPixels
