#pragma once
// The row loops the point kernels share: rows split by Imaging::ParallelRows, kGroup pixels per step
// as one Imaging::Vf (channel c of the pixel at x + k in lane 4k + c). LoadPair and StorePair move
// one vector's worth of pixels.
#include "CpuRender/KernelFrame.h"
#include "platform/imaging/ParallelRows.h"
#include "platform/imaging/VecMath.h"

namespace CpuPixels {
inline namespace RZ_SIMD_NS {

using Imaging::Vf;

RZ_VEC_INLINE Vf LoadPair(const FloatPixelRGBA* p) { return Imaging::VLoad(&p->r); }
RZ_VEC_INLINE void StorePair(FloatPixelRGBA* p, Vf v) { Imaging::VStore(&p->r, v); }

#if defined(RZ_VEC_AVX512)
// Pixels per vector: four in the AVX-512 build, two (a pair) in the others.
constexpr int kGroup = 4;
// The first n < kGroup pixels at p, the other lanes zero; and their store.
RZ_VEC_INLINE Vf LoadPart(const FloatPixelRGBA* p, int n) { return Imaging::VLoadFirst(&p->r, 4 * n); }
RZ_VEC_INLINE void StorePart(FloatPixelRGBA* p, Vf v, int n) { Imaging::VStoreFirst(&p->r, v, 4 * n); }
#else
constexpr int kGroup = 2;
// A row's odd last pixel travels in the low half; the high half is zero and never stored.
RZ_VEC_INLINE Vf LoadOne(const FloatPixelRGBA* p) { return Imaging::VFromHalves(_mm_loadu_ps(&p->r), _mm_setzero_ps()); }
RZ_VEC_INLINE void StoreOne(FloatPixelRGBA* p, Vf v) { _mm_storeu_ps(&p->r, Imaging::VLow(v)); }
RZ_VEC_INLINE Vf LoadPart(const FloatPixelRGBA* p, int) { return LoadOne(p); }
RZ_VEC_INLINE void StorePart(FloatPixelRGBA* p, Vf v, int) { StoreOne(p, v); }
#endif

// One row of d = op(s), pixels [0, width) from the given row starts.
template <class PixelOp>
RZ_VEC_INLINE void MapRow(const FloatPixelRGBA* s, FloatPixelRGBA* d, int width, const PixelOp& op) {
    int x = 0;
    // Two independent vectors per step: the maths of one overlaps the other's latency.
    for (; x + 2 * kGroup <= width; x += 2 * kGroup) {
        const Vf a = op(LoadPair(s + x));
        const Vf b = op(LoadPair(s + x + kGroup));
        StorePair(d + x, a);
        StorePair(d + x + kGroup, b);
    }
    for (; x + kGroup <= width; x += kGroup) StorePair(d + x, op(LoadPair(s + x)));
    if (x < width) StorePart(d + x, op(LoadPart(s + x, width - x)), width - x);
}

// d = op(s) for every pixel of the region, op working on two pixels alike; nothing for an invalid
// region. In place allowed: every pixel is read before it is written.
template <class PixelOp>
void MapPixels(const KernelRegion& region, const PixelOp& op) {
    if (!region.IsValid()) return;
    const int width = region.Width();
    Imaging::ParallelRows(region.y0, region.y1, [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) MapRow(region.Src(y), region.Dst(y), width, op);
    }, width);
}

// rowOp(y, source row, destination row, width) for every row; the rows start at column x0.
template <class RowOp>
void MapRows(const KernelRegion& region, const RowOp& rowOp) {
    if (!region.IsValid()) return;
    const int width = region.Width();
    Imaging::ParallelRows(region.y0, region.y1, [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) rowOp(y, region.Src(y), region.Dst(y), width);
    }, width);
}

}  // inline namespace RZ_SIMD_NS
}  // namespace CpuPixels
