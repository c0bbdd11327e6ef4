// Point arithmetic, colour matrices and combinations with further images.
#include <cmath>
#include <type_traits>

#include "CpuRender/CpuRenderIntelF32.h"
#include "CpuRender/KernelLoop.h"
#include "platform/imaging/RowOps.h"
#include "CpuRender/CpuMathVector.h"
#include "platform/imaging/CpuFeatures.h"

// The AVX2 build of the power kernels (CpuMathAvx2.cpp).
namespace CpuMathVector::avx2 {
void PowVec(const KernelRegion& region, const float e[4]);
void Contrast(const KernelRegion& region, const float g[4], float pivot, float scale);
void MulVec(const KernelRegion& region, const float m[4]);
void CopyAlpha(const KernelRegion& region);
void DotProduct(const KernelRegion& region, const float w[4]);
void MulMat(const KernelRegion& region, const float m[16]);
// m, b and c may be null; the dispatcher below returns before this point when all three are null.
void MulAddBlendBuffer(const KernelRegion& region, const FloatBufferRGBA* m, const FloatBufferRGBA* b, const FloatBufferRGBA* c,
                       const float* t, const float* gain);
void Diffusion(const KernelRegion& region, const FloatBufferRGBA& o, float f, float l, float k, const float u[4]);
}  // namespace CpuMathVector::avx2

// The AVX-512 build (CpuMathAvx512.cpp).
namespace CpuMathVector::avx512 {
// These take the same arguments as the AVX2 set, so each dispatcher passes its arguments through
// unchanged.
void PowVec(const KernelRegion& region, const float e[4]);
void Contrast(const KernelRegion& region, const float g[4], float pivot, float scale);
void MulVec(const KernelRegion& region, const float m[4]);
void CopyAlpha(const KernelRegion& region);
void DotProduct(const KernelRegion& region, const float w[4]);
void MulMat(const KernelRegion& region, const float m[16]);
void MulAddBlendBuffer(const KernelRegion& region, const FloatBufferRGBA* m, const FloatBufferRGBA* b, const FloatBufferRGBA* c,
                       const float* t, const float* gain);
void Diffusion(const KernelRegion& region, const FloatBufferRGBA& o, float f, float l, float k, const float u[4]);
}  // namespace CpuMathVector::avx512

namespace CpuRender {

namespace {

// d = f(s) pixel by pixel; the whole pixel is read before it is written, so in place is safe.
template <class PixelFn>
void MapPixels(const KernelRegion& r, PixelFn&& fn) {
    // The region's width is the same for every row, so each row maps n pixels starting at r.x0.
    ForRows(r, [&](int y) {
        const float* s = SrcRow(r, y);
        float* d = DstRow(r, y);
        const int n = r.Width();
        for (int i = 0; i < n; ++i) Store(d + 4 * i, fn(Load(s + 4 * i)));
    });
}

// The same with the pixels of further images at the same place; which of them take part is fixed at
// compile time, so the pixel loop has no branches. An image that takes no part reads as 0.
template <bool HasA, bool HasB, bool HasC, class PixelFn>
void MapPixelsWith(const KernelRegion& r, const FloatBufferRGBA* a, const FloatBufferRGBA* b, const FloatBufferRGBA* c,
                   PixelFn&& fn) {
    ForRows(r, [&](int y) {
        const float* s = SrcRow(r, y);
        // An image that takes no part gets a null row pointer. That pointer is never read, because
        // each load sits under if constexpr.
        const float* pa = HasA ? ImageRow(*a, y, r.x0) : nullptr;
        const float* pb = HasB ? ImageRow(*b, y, r.x0) : nullptr;
        const float* pc = HasC ? ImageRow(*c, y, r.x0) : nullptr;
        float* d = DstRow(r, y);
        const int n = r.Width();
        for (int i = 0; i < n; ++i) {
            // Zero-initialised, so an unused image contributes 0 to fn.
            V4 va{}, vb{}, vc{};
            if constexpr (HasA) va = Load(pa + 4 * i);
            if constexpr (HasB) vb = Load(pb + 4 * i);
            if constexpr (HasC) vc = Load(pc + 4 * i);
            Store(d + 4 * i, fn(Load(s + 4 * i), va, vb, vc));
        }
    });
}

}  // namespace

// Dispatches from widest to narrowest (AVX-512, then AVX2, else SSE4), always with the region
// already clipped to the source.
void CopyAlpha(const KernelRegion& region) {
    const KernelRegion r = Inside(region, region.source);
    if (Imaging::UseWidestVectors()) CpuMathVector::avx512::CopyAlpha(r);
    else if (Imaging::UseWideVectors()) CpuMathVector::avx2::CopyAlpha(r);
    else CpuMathVector::sse4::CopyAlpha(r);
}

void MulVec(const KernelRegion& region, const float m[4]) {
    const KernelRegion r = Inside(region, region.source);
    if (Imaging::UseWidestVectors()) CpuMathVector::avx512::MulVec(r, m);
    else if (Imaging::UseWideVectors()) CpuMathVector::avx2::MulVec(r, m);
    else CpuMathVector::sse4::MulVec(r, m);
}

// This adds to every lane: with a = {0.1, 0, 0, 0} only red rises by 0.1.
void AddVec(const KernelRegion& region, const float a[4]) {
    const KernelRegion r = Inside(region, region.source);
    const V4 va = Load(a);
    MapPixels(r, [=](V4 s) { return s + va; });
}

// This multiplies first; AddMulVec below adds first. With s = 1, m = 2 and a = 1, this gives 3 and
// AddMulVec gives 4.
void MulAddVec(const KernelRegion& region, const float m[4], const float a[4]) {
    const KernelRegion r = Inside(region, region.source);
    const V4 vm = Load(m), va = Load(a);
    MapPixels(r, [=](V4 s) { return s * vm + va; });
}

void AddMulVec(const KernelRegion& region, const float a[4], const float m[4]) {
    const KernelRegion r = Inside(region, region.source);
    const V4 vm = Load(m), va = Load(a);
    MapPixels(r, [=](V4 s) { return (s + va) * vm; });
}

void PowVec(const KernelRegion& region, const float e[4]) {
    const KernelRegion r = Inside(region, region.source);
    if (Imaging::UseWidestVectors()) CpuMathVector::avx512::PowVec(r, e);
    else if (Imaging::UseWideVectors()) CpuMathVector::avx2::PowVec(r, e);
    else CpuMathVector::sse4::PowVec(r, e);
}

// Max is applied before Min, so if lo > hi every lane ends at hi. Alpha is clamped as well.
void Saturate(const KernelRegion& region, float lo, float hi) {
    const KernelRegion r = Inside(region, region.source);
    const V4 vlo = Broadcast(lo), vhi = Broadcast(hi);
    MapPixels(r, [=](V4 s) { return Min(Max(s, vlo), vhi); });
}

void KeepFinite(const KernelRegion& region) {
    const KernelRegion r = Inside(region, region.source);
    MapPixels(r, [](V4 s) { return Finite(s); });
}

// At cpuLevel 3 and above the vector builds run; below that, the colour twist is used.
void DotProduct(const CpuKernels& k, const KernelRegion& region, const float w[4]) {
    const KernelRegion r = Inside(region, region.source);
    if (k.cpuLevel >= 3) {
        // The dot-product instruction's sums, formed from shuffles because the instruction itself is
        // slow on some current cores.
        if (Imaging::UseWidestVectors()) CpuMathVector::avx512::DotProduct(r, w);
        else if (Imaging::UseWideVectors()) CpuMathVector::avx2::DotProduct(r, w);
        else CpuMathVector::sse4::DotProduct(r, w);
        // Returning here keeps the twist path below from writing the destination a second time.
        return;
    }
    // Below SSE4.1 the colour twist writes R, G, B and leaves the destination's alpha.
    const float twist[3][4] = {{w[0], w[1], w[2], w[3]}, {w[0], w[1], w[2], w[3]}, {w[0], w[1], w[2], w[3]}};
    ForRows(r, [&](int y) { Imaging::ColorTwistC4(SrcRow(r, y), DstRow(r, y), r.Width(), twist); });
}

void MulMat(const CpuKernels&, const KernelRegion& region, const double m[16]) {
    const KernelRegion r = Inside(region, region.source);
    // One path for every CPU level: four dot-product instructions per pixel cost more than the
    // broadcast multiply-adds (about 4x on current cores, enough to fall well behind a copy), and
    // both form the same sum of products.
    float f[16];
    // The matrix is narrowed to float once here rather than per pixel.
    for (int i = 0; i < 16; ++i) f[i] = static_cast<float>(m[i]);
    if (Imaging::UseWidestVectors()) CpuMathVector::avx512::MulMat(r, f);
    else if (Imaging::UseWideVectors()) CpuMathVector::avx2::MulMat(r, f);
    else CpuMathVector::sse4::MulMat(r, f);
}

// Pulls each lane toward or away from the weighted luma l, then clamps below at 0. For example, s
// = (0.8, 0.4, 0.2) with weights (0.25, 0.5, 0.25) gives l = 0.45; sat = 2 then gives R = 1.15, G
// = 0.35 and B = -0.05, which is clamped to 0. sat = 0 gives l everywhere.
void ASC_Sat(const KernelRegion& region, double sat, double wr, double wg, double wb) {
    const KernelRegion r = Inside(region, region.source);
    const float fs = static_cast<float>(sat), fr = static_cast<float>(wr), fg = static_cast<float>(wg), fb = static_cast<float>(wb);
    const V4 zero{};
    MapPixels(r, [=](V4 s) {
        const V4 l = Broadcast(fr * s[0] + fg * s[1] + fb * s[2]);
        return Max(l + (s - l) * fs, zero);
    });
}

void Contrast(const KernelRegion& region, const float g[4], float pivot, float stops) {
    const KernelRegion r = Inside(region, region.source);
    // This keeps the pivot positive; a zero, negative or NaN pivot becomes 0.001, since fmax
    // returns the non-NaN operand.
    const float p = std::fmax(pivot, 0.001f);
    // For example, pivot 0.18 with stops = 1 gives scale 0.36.
    const float scale = p * std::exp2(stops);
    if (Imaging::UseWidestVectors()) CpuMathVector::avx512::Contrast(r, g, p, scale);
    else if (Imaging::UseWideVectors()) CpuMathVector::avx2::Contrast(r, g, p, scale);
    else CpuMathVector::sse4::Contrast(r, g, p, scale);
}

void MulAddBuffer(const KernelRegion& region, const float m[4], const FloatBufferRGBA& b, const float n[4]) {
    // The region is also clipped to b, so b's rows are read only where it has pixels.
    const KernelRegion r = Inside(region, region.source, &b);
    const V4 vm = Load(m), vn = Load(n);
    MapPixelsWith<true, false, false>(r, &b, nullptr, nullptr, [=](V4 s, V4 vb, V4, V4) { return s * vm + vb * vn; });
}

void MulAddBlendBuffer(const KernelRegion& region, const FloatBufferRGBA* m, const FloatBufferRGBA* b,
                       const FloatBufferRGBA* c, const float* t, const float* gain) {
    const KernelRegion r = Inside(region, region.source, m, b, c);
    // With no extra image there is nothing to blend, and the destination is left as it was.
    if (!m && !b && !c) return;
    if (Imaging::UseWidestVectors()) CpuMathVector::avx512::MulAddBlendBuffer(r, m, b, c, t, gain);
    else if (Imaging::UseWideVectors()) CpuMathVector::avx2::MulAddBlendBuffer(r, m, b, c, t, gain);
    else CpuMathVector::sse4::MulAddBlendBuffer(r, m, b, c, t, gain);
}

void Diffusion(const KernelRegion& region, const FloatBufferRGBA& o, float f, float l, float k, const float u[4]) {
    // The region is clipped to o as well as the source before any vector build reads it.
    const KernelRegion r = Inside(region, region.source, &o);
    if (Imaging::UseWidestVectors()) CpuMathVector::avx512::Diffusion(r, o, f, l, k, u);
    else if (Imaging::UseWideVectors()) CpuMathVector::avx2::Diffusion(r, o, f, l, k, u);
    else CpuMathVector::sse4::Diffusion(r, o, f, l, k, u);
}

}  // namespace CpuRender
