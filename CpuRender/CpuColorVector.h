#pragma once
// The vector bodies of the colour kernels that raise powers, defined here because they are built
// twice: included once by CpuColor.cpp (the SSE4 build) and once by CpuColorAvx2.cpp (the AVX2 build,
// its own inline namespace); the entry points pick one. Include nowhere else.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "CpuRender/CpuColor.h"
#include "CpuRender/PixelLoop.h"
#include "platform/imaging/VecMath.h"

namespace CpuColorVector {
inline namespace RZ_SIMD_NS {

using namespace Imaging;

namespace {

float AtLeast(float v, float floor) { return v > floor ? v : floor; }

// The per-channel constants of both lift/gamma/gain forms; alpha: offset 0, slope 1.
struct LggConsts {
    float g;
    Vf offset, slope, gain, invG, vG, strength, keep;
    LggConsts(const LiftGammaGainParams& p, bool additive) {
        g = AtLeast(p.encodingGamma, 0.1f);
        float off[3], sl[3];
        for (int c = 0; c < 3; ++c) {
            off[c] = p.lift[c] - 1.0f;
            sl[c] = additive ? 1.0f : 1.0f - off[c];
        }
        offset = VSet4(off[0], off[1], off[2], 0.0f);
        slope = VSet4(sl[0], sl[1], sl[2], 1.0f);
        gain = VSet4(p.gain[0], p.gain[1], p.gain[2], p.gain[3]);
        invG = VSet(1.0f / g);
        vG = VSet(g);
        strength = VSet(p.strength);
        keep = VSet(1.0f - p.strength);
    }
};

constexpr float kTiny = 0.000001f;

// The kernel's variants by whether the encoding gamma and the strength take part, chosen once.
template <class Body>
void ByFlags(const KernelRegion& region, bool encoded, bool mixed, const Body& body) {
    auto run = [&](auto enc, auto mix) {
        CpuPixels::MapPixels(region, [&](Vf x) __attribute__((always_inline)) { return body(x, enc, mix); });
    };
    if (encoded) {
        if (mixed) run(std::true_type{}, std::true_type{});
        else run(std::true_type{}, std::false_type{});
    } else {
        if (mixed) run(std::false_type{}, std::true_type{});
        else run(std::false_type{}, std::false_type{});
    }
}

}  // namespace

void LiftGammaGain(const KernelRegion& region, bool additive, const LiftGammaGainParams& p) {
    const LggConsts k(p, additive);
    float e[3];
    for (int c = 0; c < 3; ++c) e[c] = k.g / AtLeast(p.gamma[c], 0.001f);
    const Vf exponent = VSet4(e[0], e[1], e[2], 1.0f);
    ByFlags(region, k.g != 1.0f, p.strength != 1.0f, [&](Vf x, auto encoded, auto mixed) __attribute__((always_inline)) {
        Vf y = x;
        if constexpr (decltype(encoded)::value) y = PowNonNeg(VMax(x, VSet(kTiny)), k.invG);
        const Vf z = VMax((y * k.slope + k.offset) * k.gain, VSet(kTiny));
        const Vf w = PowNonNeg(z, exponent);
        if constexpr (decltype(mixed)::value) return w + (x - w) * k.keep;
        else return w;
    });
}

void LiftGammaGain2(const KernelRegion& region, const LiftGammaGainParams& p) {
    const LggConsts k(p, false);
    // Each colour channel's soft gamma G, chosen per lane by masks built once.
    float G[3], knee[3];
    for (int c = 0; c < 3; ++c) {
        G[c] = AtLeast(p.gamma[c], 0.001f);
        knee[c] = 0.9f * std::max(1.0f - G[c], 0.0f);
    }
    const Vf vG = VSet4(G[0], G[1], G[2], 1.0f), invGam = VSet4(1.0f / G[0], 1.0f / G[1], 1.0f / G[2], 1.0f);
    const Vf w = VSet4(knee[0], knee[1], knee[2], 0.0f);
    const Vf invSpan = 1.0f / (1.0f - w);
    const Vm above = vG > 1.0f, below = vG < 1.0f;
    const Vm alpha = VSet4(0.0f, 0.0f, 0.0f, 1.0f) != 0.0f;
    ByFlags(region, k.g != 1.0f, p.strength != 1.0f, [&](Vf x, auto encoded, auto mixed) __attribute__((always_inline)) {
        Vf y = VMax(x, VSet(kTiny));
        if constexpr (decltype(encoded)::value) y = PowNonNeg(y, k.invG);
        const Vf m = VMax((y * k.slope + k.offset) * k.gain, VSet(kTiny));
        const Vf q = PowNonNeg(m, invGam);
        const Vf u = PowNonNeg(VMax(1.0f - m, VZero()), vG);
        const Vm inside = m <= 1.0f;
        // G above 1: 0.5 (M^(1/G) + 1 - (1 - M)^G) inside 0..1, (M^(1/G) - 1) / G + 1 above.
        const Vf steep = VSelect(inside, (q + 1.0f - u) * 0.5f, (q - 1.0f) / vG + 1.0f);
        // G below 1: a blend of the same S-curve and the plain power, switching over from the knee w.
        const Vf a = VClamp((1.0f - m) * invSpan, VZero(), VSet(1.0f));
        const Vf b = VClamp((m - w) * invSpan, VZero(), VSet(1.0f));
        const Vf flat = VSelect(inside, (1.0f + q - u) * 0.5f * a + q * b, q);
        Vf r = VSelect(above, steep, VSelect(below, flat, m));
        r = VSelect(alpha, VZero(), r);
        if constexpr (decltype(encoded)::value) r = PowNonNeg(r, k.vG);
        if constexpr (decltype(mixed)::value) return r + (x - r) * k.keep;
        else return r;
    });
}

void Crush(const KernelRegion& region, const float offset[4], float gamma) {
    const Vf off = VSet4(offset[0], offset[1], offset[2], 0.0f);
    const float gm = AtLeast(gamma, 0.1f);
    if (gm == 1.0f) {
        CpuPixels::MapPixels(region, [off](Vf x) __attribute__((always_inline)) { return x + off; });
        return;
    }
    const Vf inv = VSet(1.0f / gm), g = VSet(gm), tiny = VSet(kTiny);
    // From x = 2^(100 gamma) on no offset moves x^(1/gamma), which soon passes a float's range: such
    // x come back as they are rather than as infinity.
    const Vf big = VSet(std::exp2(100.0f * gm));
    CpuPixels::MapPixels(region, [=](Vf x) __attribute__((always_inline)) {
        return VSelect(x >= big, x, PowNonNeg(VMax(PowNonNeg(VMax(x, tiny), inv) + off, tiny), g));
    });
}

void ThreeStrip(const KernelRegion& region, double contrast) {
    const float p = static_cast<float>(contrast > 0.0 ? 1.0 / (contrast + 1.0) : 1.0 - contrast);
    // Past this lightness L^p would pass 2^100 and a colour times L^p / L infinity (0 times it NaN):
    // L stops there, where any colour but black is far above the cap already. Capped as the card's.
    const Vf vp = VSet(p), top = VSet(p > 1.0f ? std::exp2(100.0f / p) : INFINITY), cap = VSet(999.999f);
    CpuPixels::MapPixels(region, [=](Vf x) __attribute__((always_inline)) {
        // Each pixel's lightness in all four of its lanes.
        alignas(16) float v[8];
        VStore(v, x);
        const float l0 = std::min(std::min(v[0], v[1]), v[2]) + std::max(std::max(v[0], v[1]), v[2]);
        const float l1 = std::min(std::min(v[4], v[5]), v[6]) + std::max(std::max(v[4], v[5]), v[6]);
        const Vf l = VMin(VMax(VFromHalves(_mm_set1_ps(l0), _mm_set1_ps(l1)) * 2.7777777f, VSet(0.05f)), top);
        return VMinNaNHigh(x * (PowNonNeg(l, vp) / l), cap);
    });
}

}  // inline namespace RZ_SIMD_NS
}  // namespace CpuColorVector
