#include "CpuRender/CpuIO.h"

#include <array>
#include <utility>

#include "CpuRender/PixelLoop.h"
#include "platform/imaging/VecMath.h"

using namespace Imaging;

namespace {

constexpr int kSrgb = 1, kSetup = 2, kStretch = 4, kRoll = 8, kBoost = 16;

// One step of a transfer: constants built once per call, applied to one pixel. Thresholds pick by
// per-channel masks, so NaN and infinity pass by ordinary float rules.

struct GammaOp {
    PowConst pow;
    explicit GammaOp(float exponent) : pow(exponent) {}
    __m128 operator()(__m128 v) const { return pow(v); }
};

// The sRGB curve with the short constants the video tools have always used (0.0774 for 1 / 12.92,
// 0.94787 for 1 / 1.055, 0.41667 for 1 / 2.4), so graded values match older renders.
struct SrgbFwdOp {
    __m128 operator()(__m128 v) const {
        const __m128 power = PowNonNeg(V4Max(_mm_mul_ps(_mm_add_ps(v, V4(0.055f)), V4(0.94787f)), _mm_setzero_ps()), V4(2.4f));
        return V4Select(_mm_cmplt_ps(v, V4(0.04045f)), _mm_mul_ps(v, V4(0.0774f)), power);
    }
};

struct SrgbInvOp {
    __m128 operator()(__m128 v) const {
        const __m128 power = _mm_sub_ps(_mm_mul_ps(PowNonNeg(v, V4(0.41667f)), V4(1.055f)), V4(0.055f));
        return V4Select(_mm_cmplt_ps(v, V4(0.0031308f)), _mm_mul_ps(v, V4(12.92f)), power);
    }
};

// Studio levels (BT.601 setup): black at 16, white at 235 of 255.
struct VideoFwdOp {
    __m128 operator()(__m128 v) const { return _mm_mul_ps(V4Max(_mm_sub_ps(v, V4(16.0f / 255.0f)), _mm_setzero_ps()), V4(255.0f / 219.0f)); }
};

struct VideoInvOp {
    __m128 operator()(__m128 v) const { return _mm_add_ps(_mm_mul_ps(v, V4(219.0f / 255.0f)), V4(16.0f / 255.0f)); }
};

// Black stretch: lifts values below the break B by K t (1 - t)^2, t = v / B; slope 1 + 3C at 0,
// joining the identity at B with slope 1.
struct StretchConsts {
    __m128 b, invB, k;
    StretchConsts(float breakPoint, float amount)
        : b(V4(breakPoint)), invB(V4(1.0f / breakPoint)), k(V4(3.0f * amount * breakPoint)) {}
    __m128 Lift(__m128 v) const {
        const __m128 t = V4Clamp(_mm_mul_ps(v, invB), _mm_setzero_ps(), V4(1.0f));
        const __m128 u = _mm_sub_ps(V4(1.0f), t);
        return _mm_mul_ps(k, _mm_mul_ps(t, _mm_mul_ps(u, u)));
    }
};

struct StretchFwdOp : StretchConsts {
    using StretchConsts::StretchConsts;
    __m128 operator()(__m128 v) const { return V4Select(_mm_cmplt_ps(v, b), _mm_add_ps(v, Lift(v)), v); }
};

// v^2 / stretched(v): close to the inverse, not exact; the approximate reciprocal as the encode has
// always used. 0 stays 0 (the reciprocal of 0 is infinite).
struct StretchInvOp : StretchConsts {
    using StretchConsts::StretchConsts;
    __m128 operator()(__m128 v) const {
        const __m128 r = _mm_mul_ps(_mm_mul_ps(v, v), RcpApprox(_mm_add_ps(v, Lift(v))));
        const __m128 zeroed = _mm_andnot_ps(_mm_cmpeq_ps(v, _mm_setzero_ps()), r);
        return V4Select(_mm_cmplt_ps(v, b), zeroed, v);
    }
};

// Highlight roll: above the knee N the exponential (decode) or its inverse logarithm (encode), both
// joining the identity at N with slope 1. expm1 and log1p keep values just above a knee of 0 exact.
struct RollConsts {
    __m128 knee, s, invS;
    explicit RollConsts(float amount) {
        const float kneeValue = 1.0f - amount > 0.0f ? 1.0f - amount : 0.0f;
        const float steep = 12.0f * (amount - 1.0f) * (amount - 1.0f) + 0.5f;
        knee = V4(kneeValue);
        s = V4(steep);
        invS = V4(1.0f / steep);
    }
};

struct RollFwdOp : RollConsts {
    using RollConsts::RollConsts;
    __m128 operator()(__m128 v) const {
        const __m128 grown = Expm1(_mm_mul_ps(s, _mm_sub_ps(v, knee)));
        return V4Select(_mm_cmpgt_ps(v, knee), _mm_add_ps(knee, _mm_mul_ps(grown, invS)), v);
    }
};

struct RollInvOp : RollConsts {
    using RollConsts::RollConsts;
    __m128 operator()(__m128 v) const {
        const __m128 shrunk = Log1p(_mm_mul_ps(s, _mm_sub_ps(v, knee)));
        return V4Select(_mm_cmpgt_ps(v, knee), _mm_add_ps(knee, _mm_mul_ps(shrunk, invS)), v);
    }
};

// White boost: v (1 + W t^3), t rising from 0 at the boost point P to 1 at P + 1 / Q.
struct BoostFwdOp {
    __m128 p, q, w;
    BoostFwdOp(float point, float amount)
        : p(V4(point)),
          q(V4(1.0f / (1.0f - (point < 0.99f ? point : 0.99f)))),
          w(V4(static_cast<float>(3.0 * static_cast<double>(amount) * (1.0 - static_cast<double>(point))))) {}
    __m128 operator()(__m128 v) const {
        const __m128 t = V4Clamp(_mm_mul_ps(_mm_sub_ps(v, p), q), _mm_setzero_ps(), V4(1.0f));
        const __m128 t3 = _mm_mul_ps(_mm_mul_ps(t, t), t);
        return _mm_mul_ps(v, _mm_add_ps(V4(1.0f), _mm_mul_ps(w, t3)));
    }
};

struct DecodeSteps {
    VideoFwdOp video;
    StretchFwdOp stretch;
    SrgbFwdOp srgb;
    GammaOp gamma;
    RollFwdOp roll;
    BoostFwdOp boost;
    explicit DecodeSteps(const VideoEncoding& e)
        : stretch(e.stretchBreak, e.blackStretch), gamma(e.gamma), roll(e.highlightRoll), boost(e.boostPoint, e.whiteBoost) {}
};

struct EncodeSteps {
    RollInvOp roll;
    SrgbInvOp srgb;
    GammaOp gamma;
    StretchInvOp stretch;
    VideoInvOp video;
    explicit EncodeSteps(const VideoEncoding& e)
        : roll(e.highlightRoll), gamma(1.0f / e.gamma), stretch(e.stretchBreak, e.blackStretch) {}
};

// One loop per case, holding exactly that case's steps.
template <int Case>
void DecodeCase(const KernelRegion& region, const DecodeSteps& st) {
    CpuPixels::MapPixels(region, [&st](__m128 v) {
        if constexpr ((Case & kSetup) != 0) v = st.video(v);
        if constexpr ((Case & kStretch) != 0) v = st.stretch(v);
        if constexpr ((Case & kSrgb) != 0) v = st.srgb(v);
        else v = st.gamma(v);
        if constexpr ((Case & kRoll) != 0) v = st.roll(v);
        if constexpr ((Case & kBoost) != 0) v = st.boost(v);
        return v;
    });
}

template <int Case>
void EncodeCase(const KernelRegion& region, const EncodeSteps& st) {
    CpuPixels::MapPixels(region, [&st](__m128 v) {
        if constexpr ((Case & kRoll) != 0) v = st.roll(v);
        if constexpr ((Case & kSrgb) != 0) v = st.srgb(v);
        else v = st.gamma(v);
        if constexpr ((Case & kStretch) != 0) v = st.stretch(v);
        if constexpr ((Case & kSetup) != 0) v = st.video(v);
        return v;
    });
}

template <class Steps, template <int> class Loop, size_t... I>
constexpr auto CaseTable(std::index_sequence<I...>) {
    return std::array<void (*)(const KernelRegion&, const Steps&), sizeof...(I)>{&Loop<static_cast<int>(I)>::Run...};
}

template <int Case>
struct DecodeLoop {
    static void Run(const KernelRegion& r, const DecodeSteps& st) { DecodeCase<Case>(r, st); }
};
template <int Case>
struct EncodeLoop {
    static void Run(const KernelRegion& r, const EncodeSteps& st) { EncodeCase<Case>(r, st); }
};

// Comparisons written so that NaN counts as not above 0.
bool Positive(float v) { return v > 0.0f; }

TransferCase CommonCase(const VideoEncoding& e) {
    TransferCase c = 0;
    if (e.srgb) c |= kSrgb;
    if (e.setup) c |= kSetup;
    if (Positive(e.blackStretch) && Positive(e.stretchBreak)) c |= kStretch;
    if (Positive(e.highlightRoll)) c |= kRoll;
    return c;
}

float AtLeast(float v, float floor) { return v > floor ? v : floor; }

}  // namespace

TransferCase ToLinearCase(const VideoEncoding& enc) { return CommonCase(enc) | (Positive(enc.whiteBoost) ? kBoost : 0); }
TransferCase FromLinearCase(const VideoEncoding& enc) { return CommonCase(enc); }

void ToLinear(const KernelRegion& region, const VideoEncoding& enc) {
    static constexpr auto table = CaseTable<DecodeSteps, DecodeLoop>(std::make_index_sequence<32>{});
    table[static_cast<size_t>(ToLinearCase(enc))](region, DecodeSteps(enc));
}

void FromLinear(const KernelRegion& region, const VideoEncoding& enc) {
    static constexpr auto table = CaseTable<EncodeSteps, EncodeLoop>(std::make_index_sequence<16>{});
    table[static_cast<size_t>(FromLinearCase(enc))](region, EncodeSteps(enc));
}

namespace {

struct CineonConsts {
    __m128 slope;  // per channel, alpha 1
    __m128 lad;
    __m128 middleGray;
    __m128 log10Gray;
    CineonConsts(const CineonLog& log, bool encode) {
        float s[3];
        for (int c = 0; c < 3; ++c) {
            const float g = AtLeast(log.filmGamma[c], 0.001f);
            s[c] = encode ? g / 0.002f : 0.002f / g;
        }
        slope = _mm_setr_ps(s[0], s[1], s[2], 1.0f);
        lad = V4(log.lad);
        const float m = AtLeast(log.middleGray, 0.0001f);
        middleGray = V4(m);
        log10Gray = Log10(V4(m));
    }
};

}  // namespace

void CineonOutput(const KernelRegion& region, const CineonLog& log) {
    const CineonConsts k(log, true);
    const __m128 inv1023 = V4(1.0f / 1023.0f);
    CpuPixels::MapPixels(region, [&k, inv1023](__m128 v) {
        const __m128 code = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(Log10(v), k.log10Gray), k.slope), k.lad);
        return _mm_mul_ps(code, inv1023);
    });
}

void CineonInput(const KernelRegion& region, const CineonLog& log) {
    const CineonConsts k(log, false);
    CpuPixels::MapPixels(region, [&k](__m128 v) {
        const __m128 decades = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(v, V4(1023.0f)), k.lad), k.slope);
        return _mm_mul_ps(k.middleGray, Exp10(decades));
    });
}

void PanalogInput(const KernelRegion& region, const float* table, int32_t entryCount, bool setup) {
    if (!table || entryCount < 1) return;
    const __m128 scale = V4(static_cast<float>((entryCount - 1) * 4));
    const __m128 black = V4(setup ? 16.0f / 255.0f : 0.0f);
    const __m128 gain = V4(setup ? 255.0f / 219.0f : 1.0f);
    CpuPixels::MapRows(region, [=](int, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        for (int x = 0; x < width; ++x) {
            __m128 v = _mm_mul_ps(_mm_sub_ps(CpuPixels::Load(s + x), black), gain);
            // max(v, 0) with v first turns NaN into 0, so every index stays inside the table.
            v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), V4(1.0f));
            alignas(16) int32_t i[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(i), _mm_cvttps_epi32(_mm_mul_ps(v, scale)));
            d[x] = FloatPixelRGBA{table[i[0]], table[i[1]], table[i[2]], 0.0f};
        }
    });
}
