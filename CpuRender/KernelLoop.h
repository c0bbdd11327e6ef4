#pragma once
// Shared by the kernel family files only: the row loop and the four-float pixel vector.

#include <cfloat>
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
// Lane by lane; a NaN in a gives b, so clamps send NaN to their bound.
inline V4 Max(V4 a, V4 b) { return a > b ? a : b; }
inline V4 Min(V4 a, V4 b) { return a < b ? a : b; }
// What a host frame is handed: NaN as 0, an infinity as the largest float of its sign, any finite
// value as it is.
inline V4 Finite(V4 v) {
    const V4 top = Broadcast(FLT_MAX);
    return v == v ? Min(Max(v, -top), top) : V4{};
}
inline float Finite(float v) { return v == v ? (v < -FLT_MAX ? -FLT_MAX : v > FLT_MAX ? FLT_MAX : v) : 0.0f; }

inline float* Floats(FloatPixelRGBA* p) { return reinterpret_cast<float*>(p); }
inline float* SrcRow(const KernelRegion& r, int y) { return Floats(r.Src(y)); }
inline float* DstRow(const KernelRegion& r, int y) { return Floats(r.Dst(y)); }
inline float* ImageRow(const FloatBufferRGBA& img, int y, int x) {
    return Floats(const_cast<FloatBufferRGBA&>(img).Row(y) + x);
}

// The rectangle cut to the destination and to every image given that is read at the same place,
// so a rectangle reaching outside an image (or lying wholly outside it) writes nothing there.
template <class... Images>
KernelRegion Inside(const KernelRegion& r, const Images*... images) {
    KernelRegion c = r;
    if (!r.IsValid()) return c;
    auto cut = [&c](const FloatBufferRGBA* img) {
        if (!img) return;
        c.x0 = c.x0 > 0 ? c.x0 : 0;
        c.y0 = c.y0 > 0 ? c.y0 : 0;
        c.x1 = c.x1 < img->width ? c.x1 : img->width;
        c.y1 = c.y1 < img->height ? c.y1 : img->height;
    };
    cut(r.destination);
    (cut(images), ...);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) c.x1 = c.x0;
    return c;
}

// rowFn(y) for every row of a valid region; rows split among threads.
template <class RowFn>
void ForRows(const KernelRegion& r, RowFn&& rowFn) {
    if (!r.IsValid()) return;
    Imaging::ParallelRows(r.y0, r.y1, [&](int yBegin, int yEnd) {
        for (int y = yBegin; y < yEnd; ++y) rowFn(y);
    }, r.Width());
}

}  // namespace CpuRender
