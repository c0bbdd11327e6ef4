#pragma once
// The vector bodies of the transfer kernels, defined here because they are built twice: included once
// by CpuIO.cpp (the SSE4 build) and once by CpuIOAvx2.cpp (the AVX2 build, its own inline namespace);
// the entry points in CpuIO.cpp pick one. Include nowhere else.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "CpuRender/CpuIO.h"
#include "CpuRender/PixelLoop.h"
#include "platform/imaging/RowOps.h"
#include "platform/imaging/VecMath.h"

namespace CpuIOVector {
inline namespace RZ_SIMD_NS {

using namespace Imaging;

namespace {

constexpr int kSrgb = 1, kSetup = 2, kStretch = 4, kRoll = 8, kBoost = 16;

inline float AtLeast(float v, float floor) { return v > floor ? v : floor; }

// One step of a transfer: constants built once per call, applied to two pixels. Thresholds pick by
// per-channel masks, so NaN and infinity pass by ordinary float rules.

// A power of one exponent over values >= 0 (and NaN): through PowPieces where the exponent suits
// them and the road is quick, else as the transfer always computed it.
struct PowerOp {
    PowConst exact;
    Vf exponent;
    const float* pieces = nullptr;
    PowerOp(float p, const PowPieces* table) : exact(p), exponent(VSet(p)) {
        if (table) pieces = table->table;
    }
    RZ_VEC_INLINE Vf NonNegative(Vf v) const { return pieces ? PowPiecesEval(v, pieces, exponent) : PowNonNeg(v, exponent); }
};

// The pieces for p on the quick road; null where the exact power serves. Each thread keeps the
// last two it made, a decode's and an encode's, since every band of a run asks again.
inline const PowPieces* PiecesFor(float p, TransferRoad road) {
    if (road != TransferRoad::Quick || !PowPieces::Suits(p)) return nullptr;
    struct Kept {
        float exponent[2] = {0.0f, 0.0f};
        std::optional<PowPieces> pieces[2];
        int next = 0;
    };
    thread_local Kept kept;
    for (int i = 0; i < 2; ++i)
        if (kept.pieces[i] && kept.exponent[i] == p) return &*kept.pieces[i];
    const int slot = kept.next;
    kept.next ^= 1;
    kept.exponent[slot] = p;
    return &kept.pieces[slot].emplace(p);
}

// max(v, 0)^exponent, as on the graphics card: values a tool pushed below 0 leave as black, not as
// the NaN of a fractional power of a negative number.
struct GammaOp {
    PowerOp pow;
    GammaOp(float exponent, TransferRoad road) : pow(exponent, PiecesFor(exponent, road)) {}
    RZ_VEC_INLINE Vf operator()(Vf v) const {
        const Vf x = VMax(v, VZero());
        return pow.pieces ? PowPiecesEval(x, pow.pieces, pow.exponent) : pow.exact(x);
    }
};

// The sRGB curve with the short constants the video tools have always used (0.0774 for 1 / 12.92,
// 0.94787 for 1 / 1.055, 0.41667 for 1 / 2.4), so graded values match older renders.
inline const PowPieces* SrgbPieces(float p, TransferRoad road) {
    static const PowPieces decode(2.4f), encode(0.41667f);
    if (road != TransferRoad::Quick) return nullptr;
    return p == 2.4f ? &decode : &encode;
}

struct SrgbFwdOp {
    PowerOp pow;
    explicit SrgbFwdOp(TransferRoad road) : pow(2.4f, SrgbPieces(2.4f, road)) {}
    RZ_VEC_INLINE Vf operator()(Vf v) const {
        const Vf power = pow.NonNegative(VMax((v + 0.055f) * 0.94787f, VZero()));
        return VSelect(v < 0.04045f, v * 0.0774f, power);
    }
};

struct SrgbInvOp {
    PowerOp pow;
    explicit SrgbInvOp(TransferRoad road) : pow(0.41667f, SrgbPieces(0.41667f, road)) {}
    RZ_VEC_INLINE Vf operator()(Vf v) const {
        const Vf power = pow.NonNegative(v) * 1.055f - 0.055f;
        return VSelect(v < 0.0031308f, v * 12.92f, power);
    }
};

// Studio levels (BT.601 setup): black at 16, white at 235 of 255.
struct VideoFwdOp {
    RZ_VEC_INLINE Vf operator()(Vf v) const { return VMax(v - 16.0f / 255.0f, VZero()) * (255.0f / 219.0f); }
};

struct VideoInvOp {
    RZ_VEC_INLINE Vf operator()(Vf v) const { return v * (219.0f / 255.0f) + 16.0f / 255.0f; }
};

// Black stretch: lifts values below the break B by K t (1 - t)^2, t = v / B; slope 1 + 3C at 0,
// joining the identity at B with slope 1.
struct StretchConsts {
    Vf b, invB, k;
    StretchConsts(float breakPoint, float amount)
        : b(VSet(breakPoint)), invB(VSet(1.0f / breakPoint)), k(VSet(3.0f * amount * breakPoint)) {}
    RZ_VEC_INLINE Vf Lift(Vf v) const {
        const Vf t = VClamp(v * invB, VZero(), VSet(1.0f));
        const Vf u = 1.0f - t;
        return k * (t * (u * u));
    }
};

struct StretchFwdOp : StretchConsts {
    using StretchConsts::StretchConsts;
    RZ_VEC_INLINE Vf operator()(Vf v) const { return VSelect(v < b, v + Lift(v), v); }
};

// v^2 / stretched(v): close to the inverse, not exact; the approximate reciprocal as the encode has
// always used. 0 stays 0 (the reciprocal of 0 is infinite).
struct StretchInvOp : StretchConsts {
    using StretchConsts::StretchConsts;
    RZ_VEC_INLINE Vf operator()(Vf v) const {
        const Vf r = (v * v) * RcpApprox(v + Lift(v));
        return VSelect(v < b, VSelect(v == 0.0f, VZero(), r), v);
    }
};

// Highlight roll: above the knee N the exponential (decode) or its inverse logarithm (encode), both
// joining the identity at N with slope 1. expm1 and log1p keep values just above a knee of 0 exact.
struct RollConsts {
    Vf knee, s, invS;
    explicit RollConsts(float amount) {
        const float kneeValue = 1.0f - amount > 0.0f ? 1.0f - amount : 0.0f;
        const float steep = 12.0f * (amount - 1.0f) * (amount - 1.0f) + 0.5f;
        knee = VSet(kneeValue);
        s = VSet(steep);
        invS = VSet(1.0f / steep);
    }
};

struct RollFwdOp : RollConsts {
    using RollConsts::RollConsts;
    RZ_VEC_INLINE Vf operator()(Vf v) const { return VSelect(v > knee, knee + Expm1(s * (v - knee)) * invS, v); }
};

struct RollInvOp : RollConsts {
    using RollConsts::RollConsts;
    RZ_VEC_INLINE Vf operator()(Vf v) const { return VSelect(v > knee, knee + Log1p(s * (v - knee)) * invS, v); }
};

// White boost: v (1 + W t^3), t rising from 0 at the boost point P to 1 at P + 1 / Q.
struct BoostFwdOp {
    Vf p, q, w;
    BoostFwdOp(float point, float amount)
        : p(VSet(point)),
          q(VSet(1.0f / (1.0f - (point < 0.99f ? point : 0.99f)))),
          w(VSet(static_cast<float>(3.0 * static_cast<double>(amount) * (1.0 - static_cast<double>(point))))) {}
    RZ_VEC_INLINE Vf operator()(Vf v) const {
        const Vf t = VClamp((v - p) * q, VZero(), VSet(1.0f));
        return v * (1.0f + w * (t * t * t));
    }
};

// The lanes a colour-only transfer leaves as they were: every pixel's alpha, or none.
inline Vm AlphaLanes(bool colourOnly) {
#if defined(RZ_VEC_AVX512)
    return Vm{static_cast<__mmask16>(colourOnly ? 0x8888 : 0)};
#elif defined(RZ_VEC_AVX2)
    const int a = colourOnly ? -1 : 0;
    return Vm{_mm256_castsi256_ps(_mm256_setr_epi32(0, 0, 0, a, 0, 0, 0, a))};
#else
    const int a = colourOnly ? -1 : 0;
    const __m128 m = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, a));
    return Vm{m, m};
#endif
}

struct DecodeSteps {
    VideoFwdOp video;
    StretchFwdOp stretch;
    SrgbFwdOp srgb;
    GammaOp gamma;
    RollFwdOp roll;
    BoostFwdOp boost;
    Vm kept;
    // The power's pieces are made only for the step the call takes.
    DecodeSteps(const VideoEncoding& e, TransferRoad road, bool colourOnly)
        : stretch(e.stretchBreak, e.blackStretch),
          srgb(road),
          gamma(e.gamma, e.srgb ? TransferRoad::Exact : road),
          roll(e.highlightRoll),
          boost(e.boostPoint, e.whiteBoost),
          kept(AlphaLanes(colourOnly)) {}
};

struct EncodeSteps {
    RollInvOp roll;
    SrgbInvOp srgb;
    GammaOp gamma;
    StretchInvOp stretch;
    VideoInvOp video;
    Vm kept;
    EncodeSteps(const VideoEncoding& e, TransferRoad road, bool colourOnly)
        : roll(e.highlightRoll),
          srgb(road),
          gamma(1.0f / e.gamma, e.srgb ? TransferRoad::Exact : road),
          stretch(e.stretchBreak, e.blackStretch),
          kept(AlphaLanes(colourOnly)) {}
};

// One loop per case, holding exactly that case's steps.
template <int Case>
void DecodeCase(const KernelRegion& region, const DecodeSteps& st) {
    CpuPixels::MapPixels(region, [&st](Vf v) __attribute__((always_inline)) {
        const Vf in = v;
        if constexpr ((Case & kSetup) != 0) v = st.video(v);
        if constexpr ((Case & kStretch) != 0) v = st.stretch(v);
        if constexpr ((Case & kSrgb) != 0) v = st.srgb(v);
        else v = st.gamma(v);
        if constexpr ((Case & kRoll) != 0) v = st.roll(v);
        if constexpr ((Case & kBoost) != 0) v = st.boost(v);
        return VSelect(st.kept, in, v);
    });
}

template <int Case>
void EncodeCase(const KernelRegion& region, const EncodeSteps& st) {
    CpuPixels::MapPixels(region, [&st](Vf v) __attribute__((always_inline)) {
        const Vf in = v;
        if constexpr ((Case & kRoll) != 0) v = st.roll(v);
        if constexpr ((Case & kSrgb) != 0) v = st.srgb(v);
        else v = st.gamma(v);
        if constexpr ((Case & kStretch) != 0) v = st.stretch(v);
        if constexpr ((Case & kSetup) != 0) v = st.video(v);
        return VSelect(st.kept, in, v);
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

}  // namespace

void ToLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road, bool colourOnly) {
    static constexpr auto table = CaseTable<DecodeSteps, DecodeLoop>(std::make_index_sequence<32>{});
    const DecodeSteps steps(enc, road, colourOnly);
    table[static_cast<size_t>(ToLinearCase(enc))](region, steps);
}

void FromLinear(const KernelRegion& region, const VideoEncoding& enc, TransferRoad road, bool colourOnly) {
    static constexpr auto table = CaseTable<EncodeSteps, EncodeLoop>(std::make_index_sequence<16>{});
    const EncodeSteps steps(enc, road, colourOnly);
    table[static_cast<size_t>(FromLinearCase(enc))](region, steps);
}

// The scalar form of DecodeLoadedCodes for the samples past the last whole vector.
inline bool DecodeCodeSamples(const float* in, float* out, int from, int samples, const float* table, float scale) {
    bool codes = true;
    for (int i = from; i < samples; ++i) {
        const float v = in[i];
        // NaN and values outside the codes read entry 0, which then does not match (bit for bit: -0
        // is no code either).
        const float at = v * scale + 0.5f;
        const int32_t k = at >= 0.0f && at < scale + 1.0f ? static_cast<int32_t>(at) : 0;
        const float* entry = table + 8 * k + (i & 3);
        uint32_t want, got;
        std::memcpy(&want, entry, sizeof want);
        std::memcpy(&got, &v, sizeof got);
        codes &= want == got;
        out[i] = entry[4];
    }
    return codes;
}

#if defined(RZ_VEC_AVX512)
// Entry k of 256 held in sixteen registers, for k in [0, 256): a two-register permute for each
// 32 entries, then the three high bits of k pick among the eight. Cheaper than a gather on AMD cores.
RZ_VEC_INLINE __m512 Lookup256(const __m512 (&t)[16], __m512i k) {
    __m512 p[8];
    for (int j = 0; j < 8; ++j) p[j] = _mm512_permutex2var_ps(t[2 * j], k, t[2 * j + 1]);
    for (int bit = 5, n = 8; bit < 8; ++bit, n /= 2) {
        const __mmask16 high = _mm512_test_epi32_mask(k, _mm512_set1_epi32(1 << bit));
        for (int j = 0; j < n / 2; ++j) p[j] = _mm512_mask_blend_ps(high, p[2 * j], p[2 * j + 1]);
    }
    return p[0];
}

// The nearest code k of each sample, 0 where the sample lies outside the codes.
inline __m512i NearestCode(__m512 v, __m512 scale, __m512 top) {
    const __m512 at = _mm512_add_ps(_mm512_mul_ps(v, scale), _mm512_set1_ps(0.5f));
    const __mmask16 inside = _mm512_cmp_ps_mask(at, _mm512_setzero_ps(), _CMP_GE_OQ) & _mm512_cmp_ps_mask(at, top, _CMP_LT_OQ);
    return _mm512_maskz_mov_epi32(inside, _mm512_cvttps_epi32(at));
}
#endif

bool DecodeLoadedCodes(const float* in, float* out, int samples, const float* table, int32_t levels, float step,
                       const float* shared) {
    const auto scale = static_cast<float>(levels);
    int i = 0;
    bool codes = true;
#if defined(RZ_VEC_AVX512)
    if (levels == 255 && step != 0.0f && shared) {
        // The loaded values are k times the step, and the decode is every channel's: the table sits
        // in registers.
        __m512 t[16];
        for (int j = 0; j < 16; ++j) t[j] = _mm512_loadu_ps(shared + 16 * j);
        const __m512 vScale = _mm512_set1_ps(scale), top = _mm512_set1_ps(scale + 1.0f), vStep = _mm512_set1_ps(step);
        __mmask16 all = 0xffff;
        for (; i + 16 <= samples; i += 16) {
            const __m512 v = _mm512_loadu_ps(in + i);
            const __m512i k = NearestCode(v, vScale, top);
            const __m512i loaded = _mm512_castps_si512(_mm512_mul_ps(_mm512_cvtepi32_ps(k), vStep));
            all &= _mm512_cmpeq_epi32_mask(loaded, _mm512_castps_si512(v));
            _mm512_storeu_ps(out + i, Lookup256(t, k));
        }
        return DecodeCodeSamples(in, out, i, samples, table, scale) && all == 0xffff;
    }
    // Sixteen samples, four whole pixels, at a time: both entries gathered, the match kept as a mask.
    const __m512 vScale = _mm512_set1_ps(scale), top = _mm512_set1_ps(scale + 1.0f), vStep = _mm512_set1_ps(step);
    const __m512i channel = _mm512_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3);
    __mmask16 all = 0xffff;
    for (; i + 16 <= samples; i += 16) {
        const __m512 v = _mm512_loadu_ps(in + i);
        const __m512i k = NearestCode(v, vScale, top);
        const __m512i index = _mm512_add_epi32(_mm512_slli_epi32(k, 3), channel);
        // Codes loaded as k times one step need no table to be recognised.
        const __m512i loaded = step != 0.0f ? _mm512_castps_si512(_mm512_mul_ps(_mm512_cvtepi32_ps(k), vStep))
                                            : _mm512_i32gather_epi32(index, table, 4);
        all &= _mm512_cmpeq_epi32_mask(loaded, _mm512_castps_si512(v));
        _mm512_storeu_ps(out + i, _mm512_i32gather_ps(index, table + 4, 4));
    }
    codes = all == 0xffff;
#elif defined(RZ_VEC_AVX2)
    const __m256 vScale = _mm256_set1_ps(scale), half = _mm256_set1_ps(0.5f), zero = _mm256_setzero_ps();
    const __m256 top = _mm256_set1_ps(scale + 1.0f), vStep = _mm256_set1_ps(step);
    const __m256i channel = _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3);
    __m256i all = _mm256_set1_epi32(-1);
    for (; i + 8 <= samples; i += 8) {
        const __m256 v = _mm256_loadu_ps(in + i);
        const __m256 at = _mm256_add_ps(_mm256_mul_ps(v, vScale), half);
        const __m256 inside = _mm256_and_ps(_mm256_cmp_ps(at, zero, _CMP_GE_OQ), _mm256_cmp_ps(at, top, _CMP_LT_OQ));
        const __m256i k = _mm256_and_si256(_mm256_castps_si256(inside), _mm256_cvttps_epi32(at));
        const __m256i index = _mm256_add_epi32(_mm256_slli_epi32(k, 3), channel);
        const __m256i loaded = step != 0.0f ? _mm256_castps_si256(_mm256_mul_ps(_mm256_cvtepi32_ps(k), vStep))
                                            : _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), index, 4);
        all = _mm256_and_si256(all, _mm256_cmpeq_epi32(loaded, _mm256_castps_si256(v)));
        _mm256_storeu_ps(out + i, _mm256_i32gather_ps(table + 4, index, 4));
    }
    codes = _mm256_movemask_epi8(all) == -1;
#else
    (void)step;
#endif
    (void)shared;
    return DecodeCodeSamples(in, out, i, samples, table, scale) && codes;
}

void CodesToSamples8(const uint8_t* in, float* out, int count) {
    int i = 0;
#if defined(RZ_VEC_AVX512)
    const __m512 step = _mm512_set1_ps(0.003921569f);
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_ps(out + i, _mm512_mul_ps(_mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)))), step));
#else
    const __m128 step = _mm_set1_ps(0.003921569f);
    for (; i + 4 <= count; i += 4) {
        int32_t four;
        std::memcpy(&four, in + i, sizeof four);
        _mm_storeu_ps(out + i, _mm_mul_ps(_mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four))), step));
    }
#endif
    for (; i < count; ++i) out[i] = in[i] * 0.003921569f;
}

// Sixteen samples at a time: the maximum with 0 first turns NaN to 0, and the conversion rounds half to
// even as nearbyint does.
void SamplesToCodes8(const float* in, uint8_t* out, int count) {
    int i = 0;
#if defined(RZ_VEC_AVX512)
    const __m512 scale = _mm512_set1_ps(255.0f), zero = _mm512_setzero_ps();
    for (; i + 16 <= count; i += 16) {
        const __m512 v = _mm512_min_ps(_mm512_max_ps(_mm512_mul_ps(_mm512_loadu_ps(in + i), scale), zero), scale);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm512_cvtepi32_epi8(_mm512_cvtps_epi32(v)));
    }
#else
    const __m128 scale = _mm_set1_ps(255.0f), zero = _mm_setzero_ps();
    const auto codes = [&](const float* p) {
        return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(p), scale), zero), scale));
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i low = _mm_packus_epi32(codes(in + i), codes(in + i + 4));
        const __m128i high = _mm_packus_epi32(codes(in + i + 8), codes(in + i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) out[i] = RoundToCode<uint8_t>(in[i] * 255.0f, 255.0f);
}

namespace {

struct CineonConsts {
    Vf slope;  // per channel, alpha 1
    Vf lad;
    Vf middleGray;
    Vf log10Gray;
    CineonConsts(const CineonLog& log, bool encode) {
        float sl[3];
        for (int c = 0; c < 3; ++c) {
            const float g = AtLeast(log.filmGamma[c], 0.001f);
            sl[c] = encode ? g / 0.002f : 0.002f / g;
        }
        slope = VSet4(sl[0], sl[1], sl[2], 1.0f);
        lad = VSet(log.lad);
        const float m = AtLeast(log.middleGray, 0.0001f);
        middleGray = VSet(m);
        log10Gray = Log10(VSet(m));
    }
};

}  // namespace

void CineonOutput(const KernelRegion& region, const CineonLog& log) {
    const CineonConsts k(log, true);
    // Black and below take the code of 1e-10, as on the graphics card: the logarithm of 0 is -inf.
    const Vf floor = VSet(1e-10f);
    CpuPixels::MapPixels(region, [&k, floor](Vf v) __attribute__((always_inline)) {
        return ((Log10(VMax(v, floor)) - k.log10Gray) * k.slope + k.lad) * (1.0f / 1023.0f);
    });
}

void CineonInput(const KernelRegion& region, const CineonLog& log) {
    const CineonConsts k(log, false);
    CpuPixels::MapPixels(region, [&k](Vf v) __attribute__((always_inline)) {
        return k.middleGray * Exp10((v * 1023.0f - k.lad) * k.slope);
    });
}

}  // inline namespace RZ_SIMD_NS
}  // namespace CpuIOVector
