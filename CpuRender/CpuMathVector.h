#pragma once
// The vector bodies of the power kernels and of the busiest point kernels, defined here because they
// are built three times: included by CpuRenderIntelF32Math.cpp (the SSE4 build), CpuMathAvx2.cpp and
// CpuMathAvx512.cpp (each in its own inline namespace); the entry points pick one. Include nowhere else. Clamps send NaN to their bound,
// as the four-float kernels of the same family do.
#include <cmath>
#include <limits>
#include <type_traits>

#include "CpuRender/KernelFrame.h"
#include "CpuRender/PixelLoop.h"
#include "platform/imaging/VecMath.h"

namespace CpuMathVector {
inline namespace RZ_SIMD_NS {

using namespace Imaging;

constexpr float kPowFloor = 9.99999997e-07f;

// For a region already cut to every image it touches.
void PowVec(const KernelRegion& region, const float e[4]) {
    const Vf ve = VSet4(e[0], e[1], e[2], e[3]), floor = VSet(kPowFloor);
    CpuPixels::MapPixels(region, [=](Vf s) __attribute__((always_inline)) { return PowNonNeg(VMaxNaNLow(s, floor), ve); });
}

void MulVec(const KernelRegion& region, const float m[4]) {
    const Vf vm = VSet4(m[0], m[1], m[2], m[3]);
    CpuPixels::MapPixels(region, [=](Vf s) __attribute__((always_inline)) { return s * vm; });
}

// Alpha from the source over the destination's colour, whole pixels written; nothing where both are
// one image.
void CopyAlpha(const KernelRegion& region) {
    const Vm alpha = VSet4(0.0f, 0.0f, 0.0f, 1.0f) == 1.0f;
    CpuPixels::MapRows(region, [alpha](int, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        using namespace CpuPixels;
        if (s == d) return;
        int x = 0;
        for (; x + kGroup <= width; x += kGroup) StorePair(d + x, VSelect(alpha, LoadPair(s + x), LoadPair(d + x)));
        if (x < width) StorePart(d + x, VSelect(alpha, LoadPart(s + x, width - x), LoadPart(d + x, width - x)), width - x);
    });
}

// The sums in the dot-product instruction's order ((p0 + p1) + (p2 + p3)), p = (R, G, B, 1) w, in
// R, G, B with alpha 0.
void DotProduct(const KernelRegion& region, const float w[4]) {
    const Vf vw = VSet4(w[0], w[1], w[2], w[3]), one = VSet(1.0f);
    const Vm alpha = VSet4(0.0f, 0.0f, 0.0f, 1.0f) == 1.0f;
    CpuPixels::MapPixels(region, [=](Vf s) __attribute__((always_inline)) {
        const Vf p = VSelect(alpha, one, s) * vw;
        const Vf pairs = p + VShuffle<1, 0, 3, 2>(p);
        return VSelect(alpha, VZero(), pairs + VShuffle<2, 3, 0, 1>(pairs));
    });
}

// Channel j = max(0, R m0j + G m1j + B m2j + m3j), the rows of m as four-channel vectors.
void MulMat(const KernelRegion& region, const float m[16]) {
    const Vf r0 = VSet4(m[0], m[1], m[2], m[3]), r1 = VSet4(m[4], m[5], m[6], m[7]);
    const Vf r2 = VSet4(m[8], m[9], m[10], m[11]), r3 = VSet4(m[12], m[13], m[14], m[15]);
    CpuPixels::MapPixels(region, [=](Vf s) __attribute__((always_inline)) {
        const Vf x = VShuffle<0, 0, 0, 0>(s) * r0 + VShuffle<1, 1, 1, 1>(s) * r1 + VShuffle<2, 2, 2, 2>(s) * r2 + r3;
        return VMaxNaNLow(x, VZero());
    });
}

// x = s M (or s); x += B gain (or B); d = x + (C - x) t when C is given. Which images take part is
// fixed at compile time; the region is cut to every image given.
template <bool HasM, bool HasB, bool HasGain, bool HasC>
void MulAddBlendBuffer(const KernelRegion& region, const FloatBufferRGBA* m, const FloatBufferRGBA* b, const FloatBufferRGBA* c,
                       const float* t, const float* gain) {
    const Vf vt = HasC ? VSet4(t[0], t[1], t[2], t[3]) : VZero();
    const Vf vg = HasGain ? VSet4(gain[0], gain[1], gain[2], gain[3]) : VSet(1.0f);
    auto pixels = [=](Vf s, Vf vm, Vf vb, Vf vc) __attribute__((always_inline)) {
        Vf x = s;
        if constexpr (HasM) x = s * vm;
        if constexpr (HasB) x = HasGain ? x + vb * vg : x + vb;
        if constexpr (HasC) x = x + (vc - x) * vt;
        return x;
    };
    auto row = [&](const FloatBufferRGBA* img, int y) {
        return img ? const_cast<FloatBufferRGBA*>(img)->Row(y) + region.x0 : nullptr;
    };
    CpuPixels::MapRows(region, [&](int y, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        using namespace CpuPixels;
        const FloatPixelRGBA *pm = row(m, y), *pb = row(b, y), *pc = row(c, y);
        int x = 0;
        for (; x + kGroup <= width; x += kGroup)
            StorePair(d + x, pixels(LoadPair(s + x), HasM ? LoadPair(pm + x) : VZero(), HasB ? LoadPair(pb + x) : VZero(),
                                    HasC ? LoadPair(pc + x) : VZero()));
        if (x < width) {
            const int n = width - x;
            StorePart(d + x, pixels(LoadPart(s + x, n), HasM ? LoadPart(pm + x, n) : VZero(), HasB ? LoadPart(pb + x, n) : VZero(),
                                    HasC ? LoadPart(pc + x, n) : VZero()), n);
        }
    });
}

void MulAddBlendBuffer(const KernelRegion& region, const FloatBufferRGBA* m, const FloatBufferRGBA* b, const FloatBufferRGBA* c,
                       const float* t, const float* gain) {
    // One loop per combination, so the pixel loop has no branches.
    auto withC = [&](auto hasM, auto hasB, auto hasGain) {
        constexpr bool kM = decltype(hasM)::value, kB = decltype(hasB)::value, kGain = decltype(hasGain)::value;
        if (c) MulAddBlendBuffer<kM, kB, kGain, true>(region, m, b, c, t, gain);
        else MulAddBlendBuffer<kM, kB, kGain, false>(region, m, b, c, t, gain);
    };
    auto withGain = [&](auto hasM, auto hasB) {
        if (b && gain) withC(hasM, hasB, std::true_type{});
        else withC(hasM, hasB, std::false_type{});
    };
    auto withB = [&](auto hasM) {
        if (b) withGain(hasM, std::true_type{});
        else withGain(hasM, std::false_type{});
    };
    if (m) withB(std::true_type{});
    else withB(std::false_type{});
}

void Contrast(const KernelRegion& region, const float g[4], float pivot, float scale) {
    // Alpha rides along in the same vectors: divided by 1, floored at 0, scaled by 1, capped at 1.
    const Vf divisor = VSet4(pivot, pivot, pivot, 1.0f), floor = VSet4(kPowFloor, kPowFloor, kPowFloor, 0.0f);
    const Vf gain = VSet4(scale, scale, scale, 1.0f), cap = VSet4(999.999f, 999.999f, 999.999f, 1.0f);
    const Vf ve = VSet4(g[0], g[1], g[2], g[3]);
    CpuPixels::MapPixels(region, [=](Vf s) __attribute__((always_inline)) {
        return VMinNaNHigh(gain * PowNonNeg(VMaxNaNLow(s / divisor, floor), ve), cap);
    });
}

void Diffusion(const KernelRegion& region, const FloatBufferRGBA& o, float f, float l, float k, const float u[4]) {
    const Vf vu = VSet4(u[0], u[1], u[2], u[3]), one = VSet(1.0f), vf = VSet(f), vl = VSet(l);
    const Vf t = VSet((f < 1.0f ? f : 1.0f) * (1.0f - k));
    const PowConst glowPow(l + 1.0f);
    auto run = [&](auto raise) {
        auto pixels = [=](Vf s, Vf vo) __attribute__((always_inline)) {
            const Vf w = s * vu;
            Vf glow = w;
            if constexpr (decltype(raise)::value) glow = glowPow(w);
            return vo * (one - t * (one - vl * (one - VMinNaNHigh(w, one)))) + vf * glow;
        };
        CpuPixels::MapRows(region, [&](int y, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
            const FloatPixelRGBA* po = const_cast<FloatBufferRGBA&>(o).Row(y) + region.x0;
            using namespace CpuPixels;
            int x = 0;
            for (; x + kGroup <= width; x += kGroup) StorePair(d + x, pixels(LoadPair(s + x), LoadPair(po + x)));
            if (x < width) StorePart(d + x, pixels(LoadPart(s + x, width - x), LoadPart(po + x, width - x)), width - x);
        });
    };
    // The power of exponent 1 gives w back bit for bit and is most of the cost: without
    // highlights-only (l = 0) it is left out.
    if (l + 1.0f == 1.0f) run(std::false_type{});
    else run(std::true_type{});
}

// Rows y of the streak image read linearly at y / 3 + offset (rows 0..last), shaped by the power,
// scaled by gain and added to `added` (which may be the destination). For the exponent 1 the power,
// which gives its base back bit for bit, is left out.
void PostStreak(const KernelRegion& region, const FloatBufferRGBA& added, int last, float offset, float gain, float exponent) {
    const Vf vk = VSet(gain);
    const PowConst shape(exponent);
    auto run = [&](auto raise) {
        CpuPixels::MapRows(region, [&](int y, const FloatPixelRGBA*, FloatPixelRGBA* d, int width) {
            const float h = static_cast<float>(y) / 3.0f + offset;
            const float fl = std::floor(h);
            // fmax and fmin keep a far (or NaN) position inside int range; the taps clamp to the rows.
            const int i = static_cast<int>(std::fmin(std::fmax(fl, -1.0f), static_cast<float>(last + 1)));
            const int i0 = i < 0 ? 0 : i > last ? last : i, i1 = i + 1 < 0 ? 0 : i + 1 > last ? last : i + 1;
            const Vf f = VSet(h - fl);
            const FloatPixelRGBA* s0 = region.source->Row(i0) + region.x0;
            const FloatPixelRGBA* s1 = region.source->Row(i1) + region.x0;
            const FloatPixelRGBA* a = const_cast<FloatBufferRGBA&>(added).Row(y) + region.x0;
            auto pixels = [&](Vf v0, Vf v1, Vf va) __attribute__((always_inline)) {
                Vf v = v0 + (v1 - v0) * f;
                if constexpr (decltype(raise)::value) v = shape(v);
                return v * vk + va;
            };
            using namespace CpuPixels;
            int x = 0;
            for (; x + kGroup <= width; x += kGroup) StorePair(d + x, pixels(LoadPair(s0 + x), LoadPair(s1 + x), LoadPair(a + x)));
            if (x < width) {
                const int n = width - x;
                StorePart(d + x, pixels(LoadPart(s0 + x, n), LoadPart(s1 + x, n), LoadPart(a + x, n)), n);
            }
        });
    };
    if (exponent == 1.0f) run(std::false_type{});
    else run(std::true_type{});
}

}  // inline namespace RZ_SIMD_NS
}  // namespace CpuMathVector
