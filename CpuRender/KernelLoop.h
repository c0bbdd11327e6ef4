#pragma once
// Shared by the kernel family files only: the row loop and the four-float pixel vector.

#include <cstring>

#include "CpuRender/KernelFrame.h"
#include "platform/imaging/ParallelRows.h"

namespace CpuRender {

// One pixel as one SSE register; GCC vector extensions keep the arithmetic readable.
typedef float V4 __attribute__((vector_size(16)));
typedef int I4 __attribute__((vector_size(16)));

// Host frames give no alignment guarantee beyond a float's, so loads and stores are unaligned ones
// (as fast as aligned ones on aligned data).
inline V4 Load(const float* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(float* p, V4 v) { std::memcpy(p, &v, sizeof v); }
inline V4 Broadcast(float f) { return V4{f, f, f, f}; }
inline V4 Max(V4 a, V4 b) { return a > b ? a : b; }
inline V4 Min(V4 a, V4 b) { return a < b ? a : b; }

inline float* Floats(FloatPixelRGBA* p) { return reinterpret_cast<float*>(p); }
inline float* SrcRow(const KernelRegion& r, int y) { return Floats(r.Src(y)); }
inline float* DstRow(const KernelRegion& r, int y) { return Floats(r.Dst(y)); }
inline float* ImageRow(const FloatBufferRGBA& img, int y, int x) {
    return Floats(const_cast<FloatBufferRGBA&>(img).Row(y) + x);
}

// rowFn(y) for every row of a valid region; rows split among threads.
template <class RowFn>
void ForRows(const KernelRegion& r, RowFn&& rowFn) {
    if (!r.IsValid()) return;
    Imaging::ParallelRows(r.y0, r.y1, [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) rowFn(y);
    });
}

}  // namespace CpuRender
