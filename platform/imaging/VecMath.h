#pragma once
// Vector forms of exp, log and pow for the pixel loops. glibc's vector functions are only reached with
// -ffast-math, so these are our own: two RGBA pixels at a time, as two SSE4.1 registers (the floor
// of every machine we ship to) or one AVX2 register, or four pixels in one AVX-512 register. Every build does the same float operations in the same order
// (no fused multiply-add), so they all give the same results.
// Accuracy against the correctly rounded float result:
//   Exp, Exp2, Exp10    within 2e-7 relative for normal results; subnormal results kept, overflow to +inf;
//   Log, Log2, Log10    within 2e-7 relative, or 1e-7 absolute near 1; subnormal inputs handled;
//   Expm1, Log1p        within 3e-7 relative, also near 0;
//   PowNonNeg(x, y)     within 1e-6 + 1.2e-7 |y log2 x| relative (y log2 x itself is rounded).
// Specials follow the C library: log(0) = -inf, log(<0) = NaN, pow(x, 0) = pow(1, y) = 1, NaN in NaN out;
// pow(x, 1) = x exactly.
#include <smmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Forced inline: the pixel loops only run fast when the whole sequence is one straight block.
#define RZ_VEC_INLINE inline __attribute__((always_inline))

// Built for the SSE4.2 floor, and in the kernels' wide variants, which define RZ_BUILD_AVX2 or
// RZ_BUILD_AVX512 and include this under "#pragma GCC target(...)" (the pragma defines no __AVX2__).
// Each build lives in its own inline namespace so they never meet at link time.
#if defined(RZ_BUILD_AVX512)
#define RZ_VEC_AVX512 1
#include <immintrin.h>
#define RZ_SIMD_NS avx512
#elif defined(__AVX2__) || defined(RZ_BUILD_AVX2)
#define RZ_VEC_AVX2 1
#include <immintrin.h>
#define RZ_SIMD_NS avx2
#else
#define RZ_SIMD_NS sse4
#endif

namespace Imaging {
inline namespace RZ_SIMD_NS {

#if defined(RZ_VEC_AVX512)

// Sixteen floats: four RGBA pixels, channel c of pixel k in lane 4k + c, one AVX-512 register; Vm is
// a mask register. The same float operations as the narrower builds, so the same results.
struct Vf {
    __m512 v;
    float operator[](int i) const {
        alignas(64) float f[16];
        _mm512_store_ps(f, v);
        return f[i];
    }
};
struct Vm {
    __mmask16 m;
};

RZ_VEC_INLINE Vf VSet(float v) { return Vf{_mm512_set1_ps(v)}; }
RZ_VEC_INLINE Vf VSet4(float r, float g, float b, float a) { return Vf{_mm512_setr_ps(r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a)}; }
RZ_VEC_INLINE Vf VZero() { return Vf{_mm512_setzero_ps()}; }

#define RZ_VF_BINARY(op, fn)                                                                              \
    RZ_VEC_INLINE Vf operator op(Vf a, Vf b) { return Vf{fn(a.v, b.v)}; }                               \
    RZ_VEC_INLINE Vf operator op(Vf a, float b) { return a op VSet(b); }                                \
    RZ_VEC_INLINE Vf operator op(float a, Vf b) { return VSet(a) op b; }
RZ_VF_BINARY(+, _mm512_add_ps)
RZ_VF_BINARY(-, _mm512_sub_ps)
RZ_VF_BINARY(*, _mm512_mul_ps)
RZ_VF_BINARY(/, _mm512_div_ps)
#undef RZ_VF_BINARY

#define RZ_VF_COMPARE(op, pred)                                                                           \
    RZ_VEC_INLINE Vm operator op(Vf a, Vf b) { return Vm{_mm512_cmp_ps_mask(a.v, b.v, pred)}; }         \
    RZ_VEC_INLINE Vm operator op(Vf a, float b) { return a op VSet(b); }
RZ_VF_COMPARE(<, _CMP_LT_OS)
RZ_VF_COMPARE(<=, _CMP_LE_OS)
RZ_VF_COMPARE(>, _CMP_GT_OS)
RZ_VF_COMPARE(>=, _CMP_GE_OS)
RZ_VF_COMPARE(==, _CMP_EQ_OQ)
RZ_VF_COMPARE(!=, _CMP_NEQ_UQ)
#undef RZ_VF_COMPARE

RZ_VEC_INLINE Vm operator|(Vm a, Vm b) { return Vm{static_cast<__mmask16>(a.m | b.m)}; }
RZ_VEC_INLINE Vm operator&(Vm a, Vm b) { return Vm{static_cast<__mmask16>(a.m & b.m)}; }
RZ_VEC_INLINE Vm VIsNaN(Vf a) { return Vm{_mm512_cmp_ps_mask(a.v, a.v, _CMP_UNORD_Q)}; }
// True when every lane of the mask is set.
RZ_VEC_INLINE bool VAll(Vm a) { return a.m == 0xffff; }
RZ_VEC_INLINE Vf VSelect(Vm mask, Vf ifTrue, Vf ifFalse) { return Vf{_mm512_mask_blend_ps(mask.m, ifFalse.v, ifTrue.v)}; }
// maxps and minps return their second operand when either is NaN, as the narrower forms do.
RZ_VEC_INLINE Vf VMax(Vf x, Vf lo) { return Vf{_mm512_max_ps(lo.v, x.v)}; }
RZ_VEC_INLINE Vf VMin(Vf x, Vf hi) { return Vf{_mm512_min_ps(hi.v, x.v)}; }
RZ_VEC_INLINE Vf VClamp(Vf x, Vf lo, Vf hi) { return VMin(VMax(x, lo), hi); }
RZ_VEC_INLINE Vf VClampNaNLow(Vf x, Vf lo, Vf hi) { return Vf{_mm512_min_ps(_mm512_max_ps(x.v, lo.v), hi.v)}; }
RZ_VEC_INLINE Vf VMaxNaNLow(Vf x, Vf lo) { return Vf{_mm512_max_ps(x.v, lo.v)}; }
RZ_VEC_INLINE Vf VMinNaNHigh(Vf x, Vf hi) { return Vf{_mm512_min_ps(x.v, hi.v)}; }
RZ_VEC_INLINE Vf VAbs(Vf x) {
    return Vf{_mm512_castsi512_ps(_mm512_and_epi32(_mm512_castps_si512(x.v), _mm512_set1_epi32(0x7fffffff)))};
}
RZ_VEC_INLINE Vf VRound(Vf x) { return Vf{_mm512_roundscale_ps(x.v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)}; }
RZ_VEC_INLINE Vf VFloor(Vf x) { return Vf{_mm512_roundscale_ps(x.v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)}; }
RZ_VEC_INLINE Vf VSqrt(Vf x) { return Vf{_mm512_sqrt_ps(x.v)}; }
template <int I0, int I1, int I2, int I3>
RZ_VEC_INLINE Vf VShuffle(Vf x) { return Vf{_mm512_permute_ps(x.v, _MM_SHUFFLE(I3, I2, I1, I0))}; }
// The narrower builds' approximate reciprocal, half by half: AVX-512's own has other roundings.
RZ_VEC_INLINE Vf RcpApprox(Vf x) {
    const __m256 lo = _mm256_rcp_ps(_mm512_castps512_ps256(x.v));
    const __m256 hi = _mm256_rcp_ps(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(x.v), 1)));
    return Vf{_mm512_castpd_ps(_mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(lo)), _mm256_castps_pd(hi), 1))};
}
RZ_VEC_INLINE Vf VLoad(const float* p) { return Vf{_mm512_loadu_ps(p)}; }
RZ_VEC_INLINE void VStore(float* p, Vf v) { _mm512_storeu_ps(p, v.v); }
// The first n floats of p, the rest zero; and their store.
RZ_VEC_INLINE Vf VLoadFirst(const float* p, int n) { return Vf{_mm512_maskz_loadu_ps(static_cast<__mmask16>((1u << n) - 1u), p)}; }
RZ_VEC_INLINE void VStoreFirst(float* p, Vf v, int n) { _mm512_mask_storeu_ps(p, static_cast<__mmask16>((1u << n) - 1u), v.v); }

namespace VecMathDetail {

RZ_VEC_INLINE Vf Scale2(Vf p, Vf n) {
    const __m512i ni = _mm512_cvtps_epi32(n.v);
    const __m512i n1 = _mm512_srai_epi32(ni, 1);
    const __m512i n2 = _mm512_sub_epi32(ni, n1);
    const __m512i bias = _mm512_set1_epi32(127);
    const __m512 s1 = _mm512_castsi512_ps(_mm512_slli_epi32(_mm512_add_epi32(n1, bias), 23));
    const __m512 s2 = _mm512_castsi512_ps(_mm512_slli_epi32(_mm512_add_epi32(n2, bias), 23));
    return Vf{_mm512_mul_ps(_mm512_mul_ps(p.v, s1), s2)};
}

// Masked forms of the narrower builds' and-with-mask steps: a lane left out adds or takes 0 there,
// which leaves these values unchanged, so the results are the same.
RZ_VEC_INLINE Vf SplitMantissa(Vf xv, Vf& e) {
    __m512 x = xv.v;
    const __mmask16 tiny = _mm512_cmp_ps_mask(x, _mm512_set1_ps(std::numeric_limits<float>::min()), _CMP_LT_OS);
    x = _mm512_mask_blend_ps(tiny, x, _mm512_mul_ps(x, _mm512_set1_ps(8388608.0f)));
    const __m512i xi = _mm512_castps_si512(x);
    __m512 ex = _mm512_cvtepi32_ps(_mm512_sub_epi32(_mm512_srli_epi32(xi, 23), _mm512_set1_epi32(126)));
    __m512 m = _mm512_castsi512_ps(_mm512_or_epi32(_mm512_and_epi32(xi, _mm512_set1_epi32(0x007fffff)), _mm512_set1_epi32(0x3f000000)));
    const __mmask16 low = _mm512_cmp_ps_mask(m, _mm512_set1_ps(0.707106781187f), _CMP_LT_OS);
    ex = _mm512_sub_ps(ex, _mm512_maskz_mov_ps(low, _mm512_set1_ps(1.0f)));
    m = _mm512_sub_ps(_mm512_add_ps(m, _mm512_maskz_mov_ps(low, m)), _mm512_set1_ps(1.0f));
    e = Vf{_mm512_add_ps(ex, _mm512_maskz_mov_ps(tiny, _mm512_set1_ps(-23.0f)))};
    return Vf{m};
}

// x = a 2^e with a in [sqrt(1/2), sqrt(2)), for x positive, normal and finite: the exponent is moved
// by the bits of x above sqrt(1/2)'s, so no compare is needed.
RZ_VEC_INLINE Vf SplitNormal(Vf x, Vf& e) {
    const __m512i xi = _mm512_castps_si512(x.v);
    const __m512i k = _mm512_srai_epi32(_mm512_sub_epi32(xi, _mm512_set1_epi32(0x3f3504f3)), 23);
    e = Vf{_mm512_cvtepi32_ps(k)};
    return Vf{_mm512_castsi512_ps(_mm512_sub_epi32(xi, _mm512_slli_epi32(k, 23)))};
}

// p 2^n for integral n whose product stays normal: n added to the exponent bits.
RZ_VEC_INLINE Vf Scale2Normal(Vf p, Vf n) {
    const __m512i ni = _mm512_cvtps_epi32(n.v);
    return Vf{_mm512_castsi512_ps(_mm512_add_epi32(_mm512_castps_si512(p.v), _mm512_slli_epi32(ni, 23)))};
}

// Lanes holding a positive, normal, finite float.
RZ_VEC_INLINE Vm PositiveNormal(Vf x) {
    const __m512i xi = _mm512_castps_si512(x.v);
    return Vm{static_cast<__mmask16>(_mm512_cmpgt_epi32_mask(xi, _mm512_set1_epi32(0x007fffff)) &
                                     _mm512_cmplt_epi32_mask(xi, _mm512_set1_epi32(0x7f800000)))};
}

RZ_VEC_INLINE bool AllSet(Vm m) { return m.m == 0xffff; }

// The lookups of PowPiecesEval (below): for positive x, t the fraction of the mantissa inside its
// sixteenth, c[k] the coefficient k of that sixteenth's piece, scale the exponent's entry; `inside`
// marks lanes whose exponent has an entry. Tables of 16 and 32 entries sit in registers.
RZ_VEC_INLINE Vm PowPiecesLookup(Vf x, const float* table, Vf& t, Vf c[4], Vf& scale) {
    const __m512i xi = _mm512_castps_si512(x.v);
    const __m512i piece = _mm512_srli_epi32(xi, 19);  // the permutes read its low four bits
    const __m512i expo = _mm512_sub_epi32(_mm512_srli_epi32(xi, 23), _mm512_set1_epi32(103));
    t = Vf{_mm512_castsi512_ps(_mm512_or_si512(_mm512_and_si512(xi, _mm512_set1_epi32(0x7ffff)), _mm512_set1_epi32(0x3f800000)))};
    for (int k = 0; k < 4; ++k) c[k] = Vf{_mm512_permutexvar_ps(piece, _mm512_loadu_ps(table + 16 * k))};
    scale = Vf{_mm512_permutex2var_ps(_mm512_loadu_ps(table + 64), expo, _mm512_loadu_ps(table + 80))};
    return Vm{_mm512_cmplt_epu32_mask(expo, _mm512_set1_epi32(32))};
}

}  // namespace VecMathDetail

#elif defined(RZ_VEC_AVX2)

// Eight floats: two RGBA pixels, channel c of pixel k in lane 4k + c, one AVX register. Vm is a lane mask.
struct Vf {
    __m256 v;
    float operator[](int i) const {
        alignas(32) float f[8];
        _mm256_store_ps(f, v);
        return f[i];
    }
};
struct Vm {
    __m256 v;
};

RZ_VEC_INLINE Vf VSet(float v) { return Vf{_mm256_set1_ps(v)}; }
// The same four channel values for both pixels.
RZ_VEC_INLINE Vf VSet4(float r, float g, float b, float a) { return Vf{_mm256_setr_ps(r, g, b, a, r, g, b, a)}; }
RZ_VEC_INLINE Vf VZero() { return Vf{_mm256_setzero_ps()}; }
RZ_VEC_INLINE Vf VFromHalves(__m128 lo, __m128 hi) { return Vf{_mm256_set_m128(hi, lo)}; }
RZ_VEC_INLINE __m128 VLow(Vf v) { return _mm256_castps256_ps128(v.v); }

#define RZ_VF_BINARY(op, fn)                                                                              \
    RZ_VEC_INLINE Vf operator op(Vf a, Vf b) { return Vf{fn(a.v, b.v)}; }                               \
    RZ_VEC_INLINE Vf operator op(Vf a, float b) { return a op VSet(b); }                                \
    RZ_VEC_INLINE Vf operator op(float a, Vf b) { return VSet(a) op b; }
RZ_VF_BINARY(+, _mm256_add_ps)
RZ_VF_BINARY(-, _mm256_sub_ps)
RZ_VF_BINARY(*, _mm256_mul_ps)
RZ_VF_BINARY(/, _mm256_div_ps)
#undef RZ_VF_BINARY

// The predicates of the SSE compares, so both builds answer alike for NaN.
#define RZ_VF_COMPARE(op, pred)                                                                           \
    RZ_VEC_INLINE Vm operator op(Vf a, Vf b) { return Vm{_mm256_cmp_ps(a.v, b.v, pred)}; }              \
    RZ_VEC_INLINE Vm operator op(Vf a, float b) { return a op VSet(b); }
RZ_VF_COMPARE(<, _CMP_LT_OS)
RZ_VF_COMPARE(<=, _CMP_LE_OS)
RZ_VF_COMPARE(>, _CMP_GT_OS)
RZ_VF_COMPARE(>=, _CMP_GE_OS)
RZ_VF_COMPARE(==, _CMP_EQ_OQ)
RZ_VF_COMPARE(!=, _CMP_NEQ_UQ)
#undef RZ_VF_COMPARE

RZ_VEC_INLINE Vm operator|(Vm a, Vm b) { return Vm{_mm256_or_ps(a.v, b.v)}; }
RZ_VEC_INLINE Vm operator&(Vm a, Vm b) { return Vm{_mm256_and_ps(a.v, b.v)}; }
RZ_VEC_INLINE Vm VIsNaN(Vf a) { return Vm{_mm256_cmp_ps(a.v, a.v, _CMP_UNORD_Q)}; }
RZ_VEC_INLINE bool VAll(Vm a) { return _mm256_movemask_ps(a.v) == 0xff; }
RZ_VEC_INLINE Vf VSelect(Vm mask, Vf ifTrue, Vf ifFalse) { return Vf{_mm256_blendv_ps(ifFalse.v, ifTrue.v, mask.v)}; }
RZ_VEC_INLINE Vf VMax(Vf x, Vf lo) { return Vf{_mm256_max_ps(lo.v, x.v)}; }
RZ_VEC_INLINE Vf VMin(Vf x, Vf hi) { return Vf{_mm256_min_ps(hi.v, x.v)}; }
RZ_VEC_INLINE Vf VClamp(Vf x, Vf lo, Vf hi) { return VMin(VMax(x, lo), hi); }
RZ_VEC_INLINE Vf VClampNaNLow(Vf x, Vf lo, Vf hi) { return Vf{_mm256_min_ps(_mm256_max_ps(x.v, lo.v), hi.v)}; }
RZ_VEC_INLINE Vf VMaxNaNLow(Vf x, Vf lo) { return Vf{_mm256_max_ps(x.v, lo.v)}; }
RZ_VEC_INLINE Vf VMinNaNHigh(Vf x, Vf hi) { return Vf{_mm256_min_ps(x.v, hi.v)}; }
RZ_VEC_INLINE Vf VAbs(Vf x) { return Vf{_mm256_andnot_ps(_mm256_set1_ps(-0.0f), x.v)}; }
RZ_VEC_INLINE Vf VRound(Vf x) { return Vf{_mm256_round_ps(x.v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)}; }
RZ_VEC_INLINE Vf VFloor(Vf x) { return Vf{_mm256_floor_ps(x.v)}; }
RZ_VEC_INLINE Vf VSqrt(Vf x) { return Vf{_mm256_sqrt_ps(x.v)}; }
template <int I0, int I1, int I2, int I3>
RZ_VEC_INLINE Vf VShuffle(Vf x) { return Vf{_mm256_permute_ps(x.v, _MM_SHUFFLE(I3, I2, I1, I0))}; }
RZ_VEC_INLINE Vf RcpApprox(Vf x) { return Vf{_mm256_rcp_ps(x.v)}; }
RZ_VEC_INLINE Vf VLoad(const float* p) { return Vf{_mm256_loadu_ps(p)}; }
RZ_VEC_INLINE void VStore(float* p, Vf v) { _mm256_storeu_ps(p, v.v); }

namespace VecMathDetail {

RZ_VEC_INLINE Vf Scale2(Vf p, Vf n) {
    const __m256i ni = _mm256_cvtps_epi32(n.v);
    const __m256i n1 = _mm256_srai_epi32(ni, 1);
    const __m256i n2 = _mm256_sub_epi32(ni, n1);
    const __m256i bias = _mm256_set1_epi32(127);
    const __m256 s1 = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_add_epi32(n1, bias), 23));
    const __m256 s2 = _mm256_castsi256_ps(_mm256_slli_epi32(_mm256_add_epi32(n2, bias), 23));
    return Vf{_mm256_mul_ps(_mm256_mul_ps(p.v, s1), s2)};
}

RZ_VEC_INLINE Vf SplitMantissa(Vf xv, Vf& e) {
    __m256 x = xv.v;
    const __m256 tiny = _mm256_cmp_ps(x, _mm256_set1_ps(std::numeric_limits<float>::min()), _CMP_LT_OS);
    x = _mm256_blendv_ps(x, _mm256_mul_ps(x, _mm256_set1_ps(8388608.0f)), tiny);
    const __m256i xi = _mm256_castps_si256(x);
    __m256 ex = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_srli_epi32(xi, 23), _mm256_set1_epi32(126)));
    __m256 m = _mm256_castsi256_ps(_mm256_or_si256(_mm256_and_si256(xi, _mm256_set1_epi32(0x007fffff)), _mm256_set1_epi32(0x3f000000)));
    const __m256 low = _mm256_cmp_ps(m, _mm256_set1_ps(0.707106781187f), _CMP_LT_OS);
    ex = _mm256_sub_ps(ex, _mm256_and_ps(low, _mm256_set1_ps(1.0f)));
    m = _mm256_sub_ps(_mm256_add_ps(m, _mm256_and_ps(low, m)), _mm256_set1_ps(1.0f));
    e = Vf{_mm256_add_ps(ex, _mm256_and_ps(tiny, _mm256_set1_ps(-23.0f)))};
    return Vf{m};
}

RZ_VEC_INLINE Vf SplitNormal(Vf x, Vf& e) {
    const __m256i xi = _mm256_castps_si256(x.v);
    const __m256i k = _mm256_srai_epi32(_mm256_sub_epi32(xi, _mm256_set1_epi32(0x3f3504f3)), 23);
    e = Vf{_mm256_cvtepi32_ps(k)};
    return Vf{_mm256_castsi256_ps(_mm256_sub_epi32(xi, _mm256_slli_epi32(k, 23)))};
}

RZ_VEC_INLINE Vf Scale2Normal(Vf p, Vf n) {
    const __m256i ni = _mm256_cvtps_epi32(n.v);
    return Vf{_mm256_castsi256_ps(_mm256_add_epi32(_mm256_castps_si256(p.v), _mm256_slli_epi32(ni, 23)))};
}

RZ_VEC_INLINE Vm PositiveNormal(Vf x) {
    const __m256i xi = _mm256_castps_si256(x.v);
    const __m256i above = _mm256_cmpgt_epi32(xi, _mm256_set1_epi32(0x007fffff));
    const __m256i below = _mm256_cmpgt_epi32(_mm256_set1_epi32(0x7f800000), xi);
    return Vm{_mm256_castsi256_ps(_mm256_and_si256(above, below))};
}

RZ_VEC_INLINE bool AllSet(Vm m) { return _mm256_movemask_ps(m.v) == 0xff; }

RZ_VEC_INLINE Vm PowPiecesLookup(Vf x, const float* table, Vf& t, Vf c[4], Vf& scale) {
    const __m256i xi = _mm256_castps_si256(x.v);
    const __m256i piece = _mm256_and_si256(_mm256_srli_epi32(xi, 19), _mm256_set1_epi32(15));
    const __m256i expo = _mm256_sub_epi32(_mm256_srli_epi32(xi, 23), _mm256_set1_epi32(103));
    t = Vf{_mm256_castsi256_ps(_mm256_or_si256(_mm256_and_si256(xi, _mm256_set1_epi32(0x7ffff)), _mm256_set1_epi32(0x3f800000)))};
    for (int k = 0; k < 4; ++k) c[k] = Vf{_mm256_i32gather_ps(table + 16 * k, piece, 4)};
    scale = Vf{_mm256_i32gather_ps(table + 64, _mm256_and_si256(expo, _mm256_set1_epi32(31)), 4)};
    const __m256i inside = _mm256_cmpeq_epi32(_mm256_srli_epi32(expo, 5), _mm256_setzero_si256());
    return Vm{_mm256_castsi256_ps(inside)};
}

}  // namespace VecMathDetail

#else

// Eight floats: two RGBA pixels, channel c of pixel k in lane 4k + c, held as two SSE registers so
// that every operation is two independent instructions: the long dependent sequences of the
// functions below then overlap, which a single four-float chain cannot. Vm is a lane mask.
struct Vf {
    __m128 lo, hi;
    float operator[](int i) const {
        alignas(16) float f[8];
        _mm_store_ps(f, lo);
        _mm_store_ps(f + 4, hi);
        return f[i];
    }
};
struct Vm {
    __m128 lo, hi;
};

RZ_VEC_INLINE Vf VSet(float v) { return Vf{_mm_set1_ps(v), _mm_set1_ps(v)}; }
// The same four channel values for both pixels.
RZ_VEC_INLINE Vf VSet4(float r, float g, float b, float a) { return Vf{_mm_setr_ps(r, g, b, a), _mm_setr_ps(r, g, b, a)}; }
RZ_VEC_INLINE Vf VZero() { return Vf{_mm_setzero_ps(), _mm_setzero_ps()}; }

#define RZ_VF_BINARY(op, fn)                                                                              \
    RZ_VEC_INLINE Vf operator op(Vf a, Vf b) { return Vf{fn(a.lo, b.lo), fn(a.hi, b.hi)}; }             \
    RZ_VEC_INLINE Vf operator op(Vf a, float b) { return a op VSet(b); }                                \
    RZ_VEC_INLINE Vf operator op(float a, Vf b) { return VSet(a) op b; }
RZ_VF_BINARY(+, _mm_add_ps)
RZ_VF_BINARY(-, _mm_sub_ps)
RZ_VF_BINARY(*, _mm_mul_ps)
RZ_VF_BINARY(/, _mm_div_ps)
#undef RZ_VF_BINARY

#define RZ_VF_COMPARE(op, fn)                                                                             \
    RZ_VEC_INLINE Vm operator op(Vf a, Vf b) { return Vm{fn(a.lo, b.lo), fn(a.hi, b.hi)}; }             \
    RZ_VEC_INLINE Vm operator op(Vf a, float b) { return a op VSet(b); }
RZ_VF_COMPARE(<, _mm_cmplt_ps)
RZ_VF_COMPARE(<=, _mm_cmple_ps)
RZ_VF_COMPARE(>, _mm_cmpgt_ps)
RZ_VF_COMPARE(>=, _mm_cmpge_ps)
RZ_VF_COMPARE(==, _mm_cmpeq_ps)
RZ_VF_COMPARE(!=, _mm_cmpneq_ps)
#undef RZ_VF_COMPARE

RZ_VEC_INLINE Vm operator|(Vm a, Vm b) { return Vm{_mm_or_ps(a.lo, b.lo), _mm_or_ps(a.hi, b.hi)}; }
RZ_VEC_INLINE Vm operator&(Vm a, Vm b) { return Vm{_mm_and_ps(a.lo, b.lo), _mm_and_ps(a.hi, b.hi)}; }
RZ_VEC_INLINE Vm VIsNaN(Vf a) { return Vm{_mm_cmpunord_ps(a.lo, a.lo), _mm_cmpunord_ps(a.hi, a.hi)}; }
RZ_VEC_INLINE bool VAll(Vm a) { return (_mm_movemask_ps(a.lo) & _mm_movemask_ps(a.hi)) == 0xf; }
// mask ? ifTrue : ifFalse, lane by lane.
RZ_VEC_INLINE Vf VSelect(Vm mask, Vf ifTrue, Vf ifFalse) {
    return Vf{_mm_blendv_ps(ifFalse.lo, ifTrue.lo, mask.lo), _mm_blendv_ps(ifFalse.hi, ifTrue.hi, mask.hi)};
}
// Bounds that keep NaN: minps/maxps return the second operand when either is NaN.
RZ_VEC_INLINE Vf VMax(Vf x, Vf lo) { return Vf{_mm_max_ps(lo.lo, x.lo), _mm_max_ps(lo.hi, x.hi)}; }
RZ_VEC_INLINE Vf VMin(Vf x, Vf hi) { return Vf{_mm_min_ps(hi.lo, x.lo), _mm_min_ps(hi.hi, x.hi)}; }
RZ_VEC_INLINE Vf VClamp(Vf x, Vf lo, Vf hi) { return VMin(VMax(x, lo), hi); }
// Bounds that turn NaN into the lower bound: for values used as indices.
RZ_VEC_INLINE Vf VClampNaNLow(Vf x, Vf lo, Vf hi) {
    return Vf{_mm_min_ps(_mm_max_ps(x.lo, lo.lo), hi.lo), _mm_min_ps(_mm_max_ps(x.hi, lo.hi), hi.hi)};
}
// One bound, NaN turned into it.
RZ_VEC_INLINE Vf VMaxNaNLow(Vf x, Vf lo) { return Vf{_mm_max_ps(x.lo, lo.lo), _mm_max_ps(x.hi, lo.hi)}; }
RZ_VEC_INLINE Vf VMinNaNHigh(Vf x, Vf hi) { return Vf{_mm_min_ps(x.lo, hi.lo), _mm_min_ps(x.hi, hi.hi)}; }
RZ_VEC_INLINE Vf VAbs(Vf x) {
    const __m128 sign = _mm_set1_ps(-0.0f);
    return Vf{_mm_andnot_ps(sign, x.lo), _mm_andnot_ps(sign, x.hi)};
}
RZ_VEC_INLINE Vf VRound(Vf x) {
    constexpr int mode = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
    return Vf{_mm_round_ps(x.lo, mode), _mm_round_ps(x.hi, mode)};
}
RZ_VEC_INLINE Vf VFloor(Vf x) { return Vf{_mm_floor_ps(x.lo), _mm_floor_ps(x.hi)}; }
RZ_VEC_INLINE Vf VSqrt(Vf x) { return Vf{_mm_sqrt_ps(x.lo), _mm_sqrt_ps(x.hi)}; }
// Every pixel's channels rearranged alike: channel c of the result is channel Ic of the pixel.
template <int I0, int I1, int I2, int I3>
RZ_VEC_INLINE Vf VShuffle(Vf x) {
    constexpr int order = _MM_SHUFFLE(I3, I2, I1, I0);
    return Vf{_mm_shuffle_ps(x.lo, x.lo, order), _mm_shuffle_ps(x.hi, x.hi, order)};
}

RZ_VEC_INLINE Vf VFromHalves(__m128 lo, __m128 hi) { return Vf{lo, hi}; }
RZ_VEC_INLINE __m128 VLow(Vf v) { return v.lo; }
// The processor's approximate reciprocal (relative error below 1.5 x 2^-12).
RZ_VEC_INLINE Vf RcpApprox(Vf x) { return Vf{_mm_rcp_ps(x.lo), _mm_rcp_ps(x.hi)}; }

// Loads and stores of two pixels, unaligned.
RZ_VEC_INLINE Vf VLoad(const float* p) { return Vf{_mm_loadu_ps(p), _mm_loadu_ps(p + 4)}; }
RZ_VEC_INLINE void VStore(float* p, Vf v) {
    _mm_storeu_ps(p, v.lo);
    _mm_storeu_ps(p + 4, v.hi);
}

namespace VecMathDetail {

// p 2^n for integral n in [-160, 250], in two normal factors so that results that are subnormal or
// overflow round once, as the scalar functions do.
RZ_VEC_INLINE __m128 Scale2Half(__m128 p, __m128 n) {
    const __m128i ni = _mm_cvtps_epi32(n);
    const __m128i n1 = _mm_srai_epi32(ni, 1);
    const __m128i n2 = _mm_sub_epi32(ni, n1);
    const __m128i bias = _mm_set1_epi32(127);
    const __m128 s1 = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(n1, bias), 23));
    const __m128 s2 = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(n2, bias), 23));
    return _mm_mul_ps(_mm_mul_ps(p, s1), s2);
}
RZ_VEC_INLINE Vf Scale2(Vf p, Vf n) { return Vf{Scale2Half(p.lo, n.lo), Scale2Half(p.hi, n.hi)}; }

RZ_VEC_INLINE __m128 SplitMantissaHalf(__m128 x, __m128& e) {
    // Subnormals: scale into the normal range first.
    const __m128 tiny = _mm_cmplt_ps(x, _mm_set1_ps(std::numeric_limits<float>::min()));
    x = _mm_blendv_ps(x, _mm_mul_ps(x, _mm_set1_ps(8388608.0f)), tiny);
    const __m128i xi = _mm_castps_si128(x);
    __m128 ex = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(xi, 23), _mm_set1_epi32(126)));
    __m128 m = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(xi, _mm_set1_epi32(0x007fffff)), _mm_set1_epi32(0x3f000000)));
    // m in [0.5, 1): below sqrt(1/2) double it and take one from the exponent.
    const __m128 low = _mm_cmplt_ps(m, _mm_set1_ps(0.707106781187f));
    ex = _mm_sub_ps(ex, _mm_and_ps(low, _mm_set1_ps(1.0f)));
    m = _mm_sub_ps(_mm_add_ps(m, _mm_and_ps(low, m)), _mm_set1_ps(1.0f));
    e = _mm_add_ps(ex, _mm_and_ps(tiny, _mm_set1_ps(-23.0f)));
    return m;
}

// x = (1 + m) 2^e with 1 + m in [sqrt(1/2), sqrt(2)); returns m and sets e. For x positive and finite.
RZ_VEC_INLINE Vf SplitMantissa(Vf x, Vf& e) { return Vf{SplitMantissaHalf(x.lo, e.lo), SplitMantissaHalf(x.hi, e.hi)}; }

RZ_VEC_INLINE __m128 SplitNormalHalf(__m128 x, __m128& e) {
    const __m128i xi = _mm_castps_si128(x);
    const __m128i k = _mm_srai_epi32(_mm_sub_epi32(xi, _mm_set1_epi32(0x3f3504f3)), 23);
    e = _mm_cvtepi32_ps(k);
    return _mm_castsi128_ps(_mm_sub_epi32(xi, _mm_slli_epi32(k, 23)));
}
// x = a 2^e with a in [sqrt(1/2), sqrt(2)), for x positive, normal and finite: the exponent is moved
// by the bits of x above sqrt(1/2)'s, so no compare is needed.
RZ_VEC_INLINE Vf SplitNormal(Vf x, Vf& e) { return Vf{SplitNormalHalf(x.lo, e.lo), SplitNormalHalf(x.hi, e.hi)}; }

RZ_VEC_INLINE __m128 Scale2NormalHalf(__m128 p, __m128 n) {
    return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(p), _mm_slli_epi32(_mm_cvtps_epi32(n), 23)));
}
// p 2^n for integral n whose product stays normal: n added to the exponent bits.
RZ_VEC_INLINE Vf Scale2Normal(Vf p, Vf n) { return Vf{Scale2NormalHalf(p.lo, n.lo), Scale2NormalHalf(p.hi, n.hi)}; }

RZ_VEC_INLINE __m128 PositiveNormalHalf(__m128 x) {
    const __m128i xi = _mm_castps_si128(x);
    const __m128i above = _mm_cmpgt_epi32(xi, _mm_set1_epi32(0x007fffff));
    return _mm_castsi128_ps(_mm_and_si128(above, _mm_cmplt_epi32(xi, _mm_set1_epi32(0x7f800000))));
}
// Lanes holding a positive, normal, finite float.
RZ_VEC_INLINE Vm PositiveNormal(Vf x) { return Vm{PositiveNormalHalf(x.lo), PositiveNormalHalf(x.hi)}; }

RZ_VEC_INLINE bool AllSet(Vm m) { return (_mm_movemask_ps(m.lo) & _mm_movemask_ps(m.hi)) == 0xf; }

RZ_VEC_INLINE __m128 PowPiecesLookupHalf(__m128 x, const float* table, __m128& t, __m128 c[4], __m128& scale) {
    const __m128i xi = _mm_castps_si128(x);
    alignas(16) uint32_t bits[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(bits), xi);
    uint32_t piece[4], expo[4];
    for (int i = 0; i < 4; ++i) {
        piece[i] = (bits[i] >> 19) & 15u;
        expo[i] = ((bits[i] >> 23) - 103u) & 31u;
    }
    t = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(xi, _mm_set1_epi32(0x7ffff)), _mm_set1_epi32(0x3f800000)));
    for (int k = 0; k < 4; ++k) {
        const float* column = table + 16 * k;
        c[k] = _mm_setr_ps(column[piece[0]], column[piece[1]], column[piece[2]], column[piece[3]]);
    }
    const float* scales = table + 64;
    scale = _mm_setr_ps(scales[expo[0]], scales[expo[1]], scales[expo[2]], scales[expo[3]]);
    const __m128i e = _mm_sub_epi32(_mm_srli_epi32(xi, 23), _mm_set1_epi32(103));
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_srli_epi32(e, 5), _mm_setzero_si128()));
}

RZ_VEC_INLINE Vm PowPiecesLookup(Vf x, const float* table, Vf& t, Vf c[4], Vf& scale) {
    __m128 cl[4], ch[4];
    Vm inside;
    inside.lo = PowPiecesLookupHalf(x.lo, table, t.lo, cl, scale.lo);
    inside.hi = PowPiecesLookupHalf(x.hi, table, t.hi, ch, scale.hi);
    for (int k = 0; k < 4; ++k) c[k] = Vf{cl[k], ch[k]};
    return inside;
}

}  // namespace VecMathDetail

#endif


namespace VecMathDetail {

// e^r - 1 for |r| <= 0.35: r + r^2 P(r), the classic single-precision minimax polynomial. P is
// evaluated in pairs (Estrin's scheme) so that its chain is short: the pixel loops are bound by the
// latency of these chains, not by the number of operations.
RZ_VEC_INLINE Vf Expm1Poly(Vf r) {
    const Vf r2 = r * r;
    const Vf r4 = r2 * r2;
    const Vf p01 = r * 1.6666665459e-1f + 5.0000001201e-1f;
    const Vf p23 = r * 8.3334519073e-3f + 4.1665795894e-2f;
    const Vf p45 = r * 1.9875691500e-4f + 1.3981999507e-3f;
    const Vf p = (p01 + r2 * p23) + r4 * p45;
    return p * r2 + r;
}

RZ_VEC_INLINE Vf ExpPoly(Vf r) { return Expm1Poly(r) + 1.0f; }

}  // namespace VecMathDetail

// 2^x. The reduction x - round(x) is exact.
RZ_VEC_INLINE Vf Exp2(Vf x) {
    using namespace VecMathDetail;
    x = VClamp(x, VSet(-152.0f), VSet(130.0f));
    const Vf n = VRound(x);
    return Scale2(ExpPoly((x - n) * 0.69314718056f), n);
}

// e^x, reduced by ln 2 split in a short high part (exact products) and a low part.
RZ_VEC_INLINE Vf Exp(Vf x) {
    using namespace VecMathDetail;
    x = VClamp(x, VSet(-105.0f), VSet(90.0f));
    const Vf n = VRound(x * 1.44269504089f);
    const Vf r = (x - n * 0.693359375f) - n * -2.12194440e-4f;
    return Scale2(ExpPoly(r), n);
}

// 10^x, reduced by log10(2) split likewise before the change to base e.
RZ_VEC_INLINE Vf Exp10(Vf x) {
    using namespace VecMathDetail;
    x = VClamp(x, VSet(-46.0f), VSet(39.5f));
    const Vf n = VRound(x * 3.32192809489f);
    const Vf r = (x - n * 3.0078125e-1f) - n * 2.48745663981e-4f;
    return Scale2(ExpPoly(r * 2.30258509299f), n);
}

// e^x - 1 without the cancellation near 0.
RZ_VEC_INLINE Vf Expm1(Vf x) {
    using namespace VecMathDetail;
    const Vm small = VAbs(x) < 0.34f;
    return VSelect(small, Expm1Poly(VSelect(small, x, VZero())), Exp(x) - 1.0f);
}

namespace VecMathDetail {

// log(1 + m) - m + m^2/2 for m in [-0.3, 0.42], the classic single-precision minimax polynomial,
// evaluated in pairs like Expm1Poly.
RZ_VEC_INLINE Vf LogPoly(Vf m, Vf m2) {
    const Vf m4 = m2 * m2;
    const Vf q0 = m * -2.4999993993e-1f + 3.3333331174e-1f;
    const Vf q1 = m * -1.6668057665e-1f + 2.0000714765e-1f;
    const Vf q2 = m * -1.2420140846e-1f + 1.4249322787e-1f;
    const Vf q3 = m * -1.1514610310e-1f + 1.1676998740e-1f;
    const Vf s0 = q0 + m2 * q1;
    const Vf s1 = q2 + m2 * q3;
    const Vf p = (s0 + m4 * s1) + (m4 * m4) * 7.0376836292e-2f;
    return p * m * m2;
}

// The C library's answers where the polynomial has none: +inf, 0, negatives and NaN.
RZ_VEC_INLINE Vf LogSpecials(Vf x, Vf r) {
    const float inf = std::numeric_limits<float>::infinity();
    r = VSelect(x == inf, VSet(inf), r);
    r = VSelect(x == 0.0f, VSet(-inf), r);
    return VSelect((x < 0.0f) | VIsNaN(x), VSet(std::numeric_limits<float>::quiet_NaN()), r);
}

}  // namespace VecMathDetail

// Natural logarithm.
RZ_VEC_INLINE Vf Log(Vf x) {
    using namespace VecMathDetail;
    Vf e = VZero();
    const Vf m = SplitMantissa(x, e);
    const Vf m2 = m * m;
    const Vf y = (LogPoly(m, m2) + e * -2.12194440e-4f) - m2 * 0.5f;
    return LogSpecials(x, (m + y) + e * 0.693359375f);
}

// Base-2 logarithm: the exponent is added after the fraction's logarithm is scaled, so it stays exact.
RZ_VEC_INLINE Vf Log2(Vf x) {
    using namespace VecMathDetail;
    Vf e = VZero();
    const Vf m = SplitMantissa(x, e);
    const Vf m2 = m * m;
    const Vf y = LogPoly(m, m2) - m2 * 0.5f;
    // log2(1 + m) = (m + y) log2(e), with log2(e) = 1 + 0.44269504: keeps m itself unrounded.
    const Vf frac = (m + y) * 0.44269504089f + (y + m);
    return LogSpecials(x, frac + e);
}

RZ_VEC_INLINE Vf Log10(Vf x) { return Log(x) * 0.434294481903f; }

// log(1 + x) without the rounding of 1 + x near 0: the logarithm's own polynomial in x there.
RZ_VEC_INLINE Vf Log1p(Vf x) {
    using namespace VecMathDetail;
    const Vm small = (x > -0.29f) & (x < 0.41f);
    const Vf m = VSelect(small, x, VZero());
    const Vf m2 = m * m;
    return VSelect(small, m + (LogPoly(m, m2) - m2 * 0.5f), Log(x + 1.0f));
}

namespace VecMathDetail {

// log2(a) for a in [sqrt(1/2), sqrt(2)): with s = (a - 1) / (a + 1), |s| <= 0.1716, log2(a) =
// s G(s^2), G a three-term fit of 2 atanh(s) / (s ln 2), within 1.3e-7 relative; the division
// replaces the higher terms a polynomial in a - 1 would need.
RZ_VEC_INLINE Vf Log2Near1(Vf a) {
    const Vf s = (a - 1.0f) / (a + 1.0f);
    const Vf z = s * s;
    return s * ((z * 0.5957596069f + 0.961588946694f) * z + 2.88539042196f);
}

// 2^f for f in [-0.5, 0.5]: 1 + f Q(f), Q a five-term fit of (2^f - 1) / f, evaluated in pairs so its
// chain stays short; within 2.3e-7 relative.
RZ_VEC_INLINE Vf Exp2Near0(Vf f) {
    const Vf f2 = f * f;
    const Vf q01 = f * 0.24022349038f + 0.69314718056f;
    const Vf q23 = f * 0.00966636851539f + 0.055503810138f;
    const Vf q = (q01 + f2 * q23) + (f2 * f2) * 0.00133813025373f;
    return q * f + 1.0f;
}

// The power with every special lane answered: subnormal bases scaled up first, results beyond the
// normal range scaled in two steps, and the C library's answers for 0, infinities and NaN. A lane
// that PowNonNeg's short way takes gets the very same operations, so the same bits.
RZ_VEC_INLINE Vf PowAnyLane(Vf x, Vf y) {
    const float inf = std::numeric_limits<float>::infinity();
    // 0^y for y > 0 is 0, which the general route reaches through an underflow below the smallest
    // subnormal: several times slower on x86 cores. Those lanes take 1 through it and get their +0 after.
    const Vm zero = (x == 0.0f) & (y > 0.0f);
    const Vm tiny = x < std::numeric_limits<float>::min();
    const Vf xs = VSelect(zero, VSet(1.0f), VSelect(tiny, x * 8388608.0f, x));
    Vf e = VZero();
    const Vf a = SplitNormal(xs, e);
    Vf l = Log2Near1(a) + (e + VSelect(tiny, VSet(-23.0f), VZero()));
    l = VSelect(xs == inf, VSet(inf), l);
    l = VSelect(xs == 0.0f, VSet(-inf), l);
    l = VSelect((xs < 0.0f) | VIsNaN(xs), VSet(std::numeric_limits<float>::quiet_NaN()), l);
    const Vf t = VClamp(y * l, VSet(-152.0f), VSet(130.0f));
    const Vf n = VRound(t);
    const Vf r = VSelect(zero, VZero(), Scale2(Exp2Near0(t - n), n));
    return VSelect((y == 0.0f) | (x == 1.0f), VSet(1.0f), r);
}

}  // namespace VecMathDetail

// x^y for x >= 0 (and NaN); pow(x, 0) = 1 and pow(1, y) = 1 whatever the other operand is, pow(x, 1) = x.
// Within 1e-6 + 1.2e-7 |y log2 x| relative (the second term is the rounding of y log2 x itself).
// Lanes with a positive normal base (or 0) and a normal result take a short way; a vector holding any
// other lane goes the whole way, which gives the short way's lanes the same bits, so a result never
// depends on its neighbours.
RZ_VEC_INLINE Vf PowNonNeg(Vf x, Vf y) {
    using namespace VecMathDetail;
    // Black pixels are common enough to keep on the short way: 0^y for y > 0 takes 1 through, as in
    // PowAnyLane, and gets its +0 after.
    const Vm zero = (x == 0.0f) & (y > 0.0f);
    Vf e = VZero();
    const Vf a = SplitNormal(VSelect(zero, VSet(1.0f), x), e);
    const Vf t = y * (Log2Near1(a) + e);
    const Vf n = VRound(t);
    Vf r = VSelect(zero, VZero(), Scale2Normal(Exp2Near0(t - n), n));
    if (!AllSet((PositiveNormal(x) | zero) & (VAbs(t) <= 125.0f))) r = PowAnyLane(x, y);
    return VSelect(y == 1.0f, x, r);
}

// x^p for one exponent p in [1/4, 4] (not 1) over many x >= 0, cheaper than PowNonNeg: within 1e-6
// relative of the exact power. m^p over each sixteenth of the mantissa m in [1, 2) is a cubic, and
// 2^(p e) for the exponent e of x in -24..7 an entry; 0 gives 0, and every other lane (beyond that
// range, subnormal, infinite, NaN) gets PowNonNeg, lane by lane, so no result depends on its
// neighbours. `table` holds the four coefficients for the sixteen pieces (16 floats each, constant
// first), then the 32 scales; PowPieces in CpuRender/CpuIO.h makes it.
RZ_VEC_INLINE Vf PowPiecesEval(Vf x, const float* table, Vf exponent) {
    using namespace VecMathDetail;
    Vf t = VZero(), scale = VZero();
    Vf c[4];
    const Vm inside = PowPiecesLookup(x, table, t, c, scale);
    const Vf f = t - 1.0f;  // exact: the fraction's own bits
    const Vf r = VSelect(x == 0.0f, VZero(), (((c[3] * f + c[2]) * f + c[1]) * f + c[0]) * scale);
    const Vm fast = inside | (x == 0.0f);
    if (AllSet(fast)) return r;
    return VSelect(fast, r, PowNonNeg(x, exponent));
}

// x^e for one exponent e over many x, negative x included, as powf has it: for x < 0 the result is
// |x|^e, negated for odd integral e, NaN for non-integral e.
class PowConst {
public:
    explicit PowConst(float exponent) : e_(VSet(exponent)) {
        // +-inf exponents give positive results.
        float sign = std::numeric_limits<float>::quiet_NaN();
        if (std::isinf(exponent)) {
            sign = 1.0f;
        } else if (std::isfinite(exponent) && std::trunc(exponent) == exponent) {
            sign = std::fmod(exponent, 2.0f) != 0.0f ? -1.0f : 1.0f;
        }
        negSign_ = VSet(sign);
    }
    RZ_VEC_INLINE Vf operator()(Vf x) const {
        const Vf r = PowNonNeg(VAbs(x), e_);
        return VSelect(x < 0.0f, r * negSign_, r);
    }

private:
    Vf e_;
    Vf negSign_;
};

}  // inline namespace RZ_SIMD_NS
}  // namespace Imaging
