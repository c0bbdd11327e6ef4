#pragma once
// The vector bodies of the tone kernels, defined here because they are built twice: included once by
// CpuRenderIntelF32Tone.cpp (the SSE4 build) and once by CpuToneAvx2.cpp (the AVX2 build, its own
// inline namespace); the entry points pick one. Include nowhere else.
#include <algorithm>
#include <cmath>
#include <limits>

#include "CpuRender/CpuTone.h"
#include "CpuRender/PixelLoop.h"
#include "platform/imaging/VecMath.h"

namespace CpuToneVector {
inline namespace RZ_SIMD_NS {

using namespace Imaging;

// Every channel past the knee of the given width bent toward 1.
void AutoShoulderApply(const KernelRegion& region, float width, float amount) {
    const Vf lo = VSet(1.0f - width), x = VSet(width), invX = VSet(1.0f / width), k = VSet(amount);
    CpuPixels::MapPixels(region, [=](Vf s) __attribute__((always_inline)) {
        const Vf b = (s - lo) * invX;
        // 1 - 2^(-2b) meets the identity at b = 0.5 with slope 2 ln 2 and runs up to 1.
        const Vf y = VSelect(b < 0.5f, b, 1.0f - Exp2(b * -2.0f));
        return lo + x * (b + (y - b) * k);
    });
}

void Shoulder(const KernelRegion& region, float lo, float hi, float amount) {
    const float range = hi - lo > 0.001f ? hi - lo : 0.001f;
    const Vf vLo = VSet(lo), r = VSet(range), invR = VSet(1.0f / range), k = VSet(amount);
    CpuPixels::MapPixels(region, [=](Vf s) __attribute__((always_inline)) {
        const Vf t = (s - vLo) * invR;
        // The approximate reciprocal is what the shoulder has always used (relative error < 1.5 x 2^-12).
        const Vf y = VSelect(t < 0.0f, t, t * RcpApprox(t + 1.0f));
        return vLo + r * (t + (y - t) * k);
    });
}

namespace {

// Looks up two pixels whose (powered) inputs v are in lanes 0..7; writes the curve outputs before the
// outer power. NaN and negatives were already raised to 0 by the caller.
struct TableLookup {
    const float* t[3];
    float top;  // N - 1
    int32_t last;
    float e[3], a[3];

    explicit TableLookup(const CurveLookup& c) : t{c.tables[0], c.tables[1], c.tables[2]}, top(static_cast<float>(c.entryCount - 1)), last(c.entryCount - 1) {
        for (int i = 0; i < 3; ++i) {
            e[i] = c.endValue[i];
            a[i] = c.endSlope[i];
        }
    }

    RZ_VEC_INLINE Vf operator()(Vf v) const {
        alignas(32) float in[8];
        VStore(in, v);
        __m128 half[2];
        for (int p = 0; p < 2; ++p) {
            const float* x = in + 4 * p;
            float out[3];
            for (int c = 0; c < 3; ++c) {
                const float scaled = x[c] * top;
                const int32_t i = scaled < top ? static_cast<int32_t>(scaled) : last;
                out[c] = x[c] < e[c] ? t[c][i] : e[c] + a[c] * (x[c] - e[c]);
            }
            // Built from registers: a vector load of just-stored floats would stall on the stores.
            half[p] = _mm_setr_ps(out[0], out[1], out[2], x[3] < 1.0f ? 0.0f : x[3]);
        }
        return VFromHalves(half[0], half[1]);
    }
};

bool Usable(const CurveLookup& c) { return c.entryCount >= 1 && c.tables[0] && c.tables[1] && c.tables[2]; }

RZ_VEC_INLINE Vf NonNegative(Vf s) { return VClampNaNLow(s, VZero(), VSet(std::numeric_limits<float>::infinity())); }

}  // namespace

void CurveLUT(const KernelRegion& region, const CurveLookup& curve) {
    if (!Usable(curve)) return;
    const TableLookup lookup(curve);
    if (curve.power == 1.0f) {
        CpuPixels::MapPixels(region, [&lookup](Vf s) __attribute__((always_inline)) { return lookup(NonNegative(s)); });
        return;
    }
    const PowConst in(1.0f / curve.power), out(curve.power);
    CpuPixels::MapPixels(region, [&](Vf s) __attribute__((always_inline)) { return out(lookup(in(NonNegative(s)))); });
}

void CurveLUTVignette(const KernelRegion& region, const CurveLookup& curve, const CurveSpot& spot) {
    if (!Usable(curve)) return;
    const TableLookup lookup(curve);
    const PowConst in(1.0f / curve.power), out(curve.power);
    const float radius = spot.radius > 0.1f ? spot.radius : 0.1f;
    const float feather = spot.feather > 0.01f ? spot.feather : 0.01f;
    const float mid = std::min(std::max(spot.midpoint, 0.001f), 0.999f);
    const float k = feather < 1.0f ? 1.0f / feather : 1.0f;
    const float p = 2.5f + 5.0f * std::fabs(mid - 0.5f);
    const Vf vMid = VSet(mid), invMid = VSet(1.0f / mid), invMidM1 = VSet(1.0f / (mid - 1.0f)), vP = VSet(p);
    const Vf vK = VSet(k), invR = VSet(1.0f / radius), vS = VSet(spot.strength), h = VSet(spot.horizontalScale);
    const Vf cx = VSet(spot.centreX), cy = VSet(spot.centreY);
    const Vf laneX = VFromHalves(_mm_setr_ps(0, 1, 2, 3), _mm_setr_ps(4, 5, 6, 7));

    // Weights of eight pixels of a row at once (one per lane): S-shaped, S at the centre, S x mid where
    // the fall passes mid, 0 from the radius out.
    auto weights = [&](int x, int y) __attribute__((always_inline)) {
        const Vf dx = (laneX + static_cast<float>(x) - cx) * h;
        const Vf dy = VSet(static_cast<float>(y)) - cy;
        const Vf r = VClamp(VSqrt(dx * dx + dy * dy) * invR, VZero(), VSet(1.0f));
        const Vf q = VClamp((1.0f - r) * vK, VZero(), VSet(1.0f));
        const Vf rise = VMin(vMid * PowNonNeg(q * invMid, vP), vMid);
        const Vf fall = VMax(1.0f + (vMid - 1.0f) * PowNonNeg((q - 1.0f) * invMidM1, vP), vMid);
        return vS * (rise + fall - vMid);
    };

    CpuPixels::MapRows(region, [&](int y, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        for (int x0 = 0; x0 < width; x0 += 8) {
            alignas(16) float w[8];
            VStore(w, weights(region.x0 + x0, y));
            const int n = std::min(8, width - x0);
            for (int i = 0; i < n; i += 2) {
                const int x = x0 + i;
                const bool pair = i + 1 < n;
                const Vf src = pair ? CpuPixels::LoadPair(s + x) : CpuPixels::LoadOne(s + x);
                const Vf c = out(lookup(in(NonNegative(src))));
                const Vf wv = VFromHalves(_mm_set1_ps(w[i]), _mm_set1_ps(w[pair ? i + 1 : i]));
                const Vf result = src + (c - src) * wv;
                if (pair) CpuPixels::StorePair(d + x, result);
                else CpuPixels::StoreOne(d + x, result);
            }
        }
    });
}

}  // inline namespace RZ_SIMD_NS
}  // namespace CpuToneVector
