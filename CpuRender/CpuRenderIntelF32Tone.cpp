#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "CpuRender/CpuTone.h"
#include "CpuRender/PixelLoop.h"
#include "platform/imaging/VecMath.h"

using namespace Imaging;

namespace {

// Larger of the two lanes; NaN in v never replaces m (maxps returns its second operand then).
RZ_VEC_INLINE __m128 MaxKeep(__m128 m, __m128 v) { return _mm_max_ps(v, m); }

// The per-channel maximum of the source rectangle, from 0: each thread reduces its own rows, then
// merges once under the lock. Maxima are exact, so the order of merging does not matter.
__m128 MeasureMaximum(const KernelRegion& region) {
    __m128 total = _mm_setzero_ps();
    if (!region.IsValid()) return total;
    std::mutex merge;
    const int width = region.Width();
    Imaging::ParallelRows(region.y0, region.y1, [&](int yBegin, int yEnd) {
        __m128 m0 = _mm_setzero_ps(), m1 = _mm_setzero_ps();
        for (int y = yBegin; y < yEnd; ++y) {
            const float* s = &region.Src(y)->r;
            int x = 0;
            for (; x + 1 < width; x += 2) {
                m0 = MaxKeep(m0, _mm_loadu_ps(s + 4 * x));
                m1 = MaxKeep(m1, _mm_loadu_ps(s + 4 * x + 4));
            }
            if (x < width) m0 = MaxKeep(m0, _mm_loadu_ps(s + 4 * x));
        }
        const std::lock_guard<std::mutex> lock(merge);
        total = _mm_max_ps(total, _mm_max_ps(m0, m1));
    });
    return total;
}

float LargestColour(const FloatPixelRGBA& m) { return std::max(std::max(m.r, m.g), m.b); }

}  // namespace

float MaxValue(const KernelRegion& region, FloatPixelRGBA& maximum) {
    _mm_storeu_ps(&maximum.r, MeasureMaximum(region));
    return LargestColour(maximum);
}

void AutoShoulder(const KernelRegion& region, float amount, const FloatPixelRGBA* maximum) {
    if (!region.IsValid()) return;
    FloatPixelRGBA measured{};
    if (!maximum) {
        _mm_storeu_ps(&measured.r, MeasureMaximum(region));
        maximum = &measured;
    }
    // Written so that a NaN maximum gives the widest knee rather than NaN everywhere.
    float width = LargestColour(*maximum) - 1.0f;
    width = width < 1.0f ? width : 1.0f;
    width = width > 0.001f ? width : 0.001f;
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
        alignas(16) float in[8], out[8];
        VStore(in, v);
        for (int p = 0; p < 8; p += 4) {
            for (int c = 0; c < 3; ++c) {
                const float x = in[p + c];
                const float scaled = x * top;
                const int32_t i = scaled < top ? static_cast<int32_t>(scaled) : last;
                out[p + c] = x < e[c] ? t[c][i] : e[c] + a[c] * (x - e[c]);
            }
            out[p + 3] = in[p + 3] < 1.0f ? 0.0f : in[p + 3];
        }
        return VLoad(out);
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
    const Vf laneX = Vf{_mm_setr_ps(0, 1, 2, 3), _mm_setr_ps(4, 5, 6, 7)};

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
                const Vf wv = Vf{_mm_set1_ps(w[i]), _mm_set1_ps(w[pair ? i + 1 : i])};
                const Vf result = src + (c - src) * wv;
                if (pair) CpuPixels::StorePair(d + x, result);
                else CpuPixels::StoreOne(d + x, result);
            }
        }
    });
}
