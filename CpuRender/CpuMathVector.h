#pragma once
// The vector bodies of the power kernels, defined here because they are built twice: included once by
// CpuRenderIntelF32Math.cpp (the SSE4 build) and once by CpuMathAvx2.cpp (the AVX2 build, its own
// inline namespace); the entry points pick one. Include nowhere else. Clamps send NaN to their bound,
// as the four-float kernels of the same family do.
#include <limits>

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
    auto pixels = [=](Vf s, Vf vo) __attribute__((always_inline)) {
        const Vf w = s * vu;
        return vo * (one - t * (one - vl * (one - VMinNaNHigh(w, one)))) + vf * glowPow(w);
    };
    CpuPixels::MapRows(region, [&](int y, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        const FloatPixelRGBA* po = const_cast<FloatBufferRGBA&>(o).Row(y) + region.x0;
        int x = 0;
        for (; x + 1 < width; x += 2) CpuPixels::StorePair(d + x, pixels(CpuPixels::LoadPair(s + x), CpuPixels::LoadPair(po + x)));
        if (x < width) CpuPixels::StoreOne(d + x, pixels(CpuPixels::LoadOne(s + x), CpuPixels::LoadOne(po + x)));
    });
}

}  // inline namespace RZ_SIMD_NS
}  // namespace CpuMathVector
