#pragma once
// The vector bodies of the power kernels, defined here because they are built twice: included once by
// CpuRenderIntelF32Math.cpp (the SSE4 build) and once by CpuMathAvx2.cpp (the AVX2 build, its own
// inline namespace); the entry points pick one. Include nowhere else. Clamps send NaN to their bound,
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
