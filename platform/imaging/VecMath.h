#pragma once
// Four-float forms of exp, log and pow for the pixel loops: one RGBA pixel per vector. glibc's vector
// functions need -ffast-math to be reached, so these are our own, branch-free, on SSE4.1 (the floor of
// every machine we ship to). Accuracy against the correctly rounded float result:
//   Exp, Exp2, Exp10    within 2e-7 relative for normal results (a few ulp), subnormal results kept, overflow to +inf;
//   Log, Log2, Log10    within 2e-7 relative, or 1e-7 absolute near 1; subnormal inputs handled;
//   Expm1, Log1p        within 3e-7 relative, also near 0;
//   Pow(x >= 0, y)      within 4e-7 + 1.2e-7 |y log2 x| relative (log2 x is scaled by y).
// Specials follow the C library: log(0) = -inf, log(<0) = NaN, pow(x, 0) = pow(1, y) = 1, NaN in NaN out;
// pow(x, 1) = x exactly.
#include <smmintrin.h>

#include <cmath>
#include <limits>

namespace Imaging {

inline __m128 V4(float v) { return _mm_set1_ps(v); }
inline __m128 V4Select(__m128 mask, __m128 ifTrue, __m128 ifFalse) { return _mm_blendv_ps(ifFalse, ifTrue, mask); }
// Bounds that keep NaN: minps/maxps return the second operand when either is NaN.
inline __m128 V4Min(__m128 x, __m128 hi) { return _mm_min_ps(hi, x); }
inline __m128 V4Max(__m128 x, __m128 lo) { return _mm_max_ps(lo, x); }
inline __m128 V4Clamp(__m128 x, __m128 lo, __m128 hi) { return V4Min(V4Max(x, lo), hi); }
inline __m128 V4Abs(__m128 x) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), x); }

namespace VecMathDetail {

// e^r for |r| <= 0.35: 1 + r + r^2 P(r), the classic single-precision minimax polynomial.
inline __m128 ExpPoly(__m128 r) {
    __m128 p = V4(1.9875691500e-4f);
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(1.3981999507e-3f));
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(8.3334519073e-3f));
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(4.1665795894e-2f));
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(1.6666665459e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(5.0000001201e-1f));
    const __m128 r2 = _mm_mul_ps(r, r);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(p, r2), r), V4(1.0f));
}

// p * 2^n for integral n in [-152, 130], in two normal factors so that results that are subnormal or
// overflow round once, as the scalar functions do.
inline __m128 Scale2(__m128 p, __m128 n) {
    const __m128i ni = _mm_cvtps_epi32(n);
    const __m128i n1 = _mm_srai_epi32(ni, 1);
    const __m128i n2 = _mm_sub_epi32(ni, n1);
    const __m128i bias = _mm_set1_epi32(127);
    const __m128 s1 = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(n1, bias), 23));
    const __m128 s2 = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(n2, bias), 23));
    return _mm_mul_ps(_mm_mul_ps(p, s1), s2);
}

inline __m128 RoundNearest(__m128 x) { return _mm_round_ps(x, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }

}  // namespace VecMathDetail

// 2^x. The reduction x - round(x) is exact.
inline __m128 Exp2(__m128 x) {
    using namespace VecMathDetail;
    x = V4Clamp(x, V4(-152.0f), V4(130.0f));
    const __m128 n = RoundNearest(x);
    const __m128 f = _mm_sub_ps(x, n);
    return Scale2(ExpPoly(_mm_mul_ps(f, V4(0.69314718056f))), n);
}

// e^x, reduced by ln 2 split in a short high part (exact products) and a low part.
inline __m128 Exp(__m128 x) {
    using namespace VecMathDetail;
    x = V4Clamp(x, V4(-105.0f), V4(90.0f));
    const __m128 n = RoundNearest(_mm_mul_ps(x, V4(1.44269504089f)));
    __m128 r = _mm_sub_ps(x, _mm_mul_ps(n, V4(0.693359375f)));
    r = _mm_sub_ps(r, _mm_mul_ps(n, V4(-2.12194440e-4f)));
    return Scale2(ExpPoly(r), n);
}

// 10^x, reduced by log10(2) split likewise before the change to base e.
inline __m128 Exp10(__m128 x) {
    using namespace VecMathDetail;
    x = V4Clamp(x, V4(-46.0f), V4(39.5f));
    const __m128 n = RoundNearest(_mm_mul_ps(x, V4(3.32192809489f)));
    __m128 r = _mm_sub_ps(x, _mm_mul_ps(n, V4(3.0078125e-1f)));
    r = _mm_sub_ps(r, _mm_mul_ps(n, V4(2.48745663981e-4f)));
    return Scale2(ExpPoly(_mm_mul_ps(r, V4(2.30258509299f))), n);
}

namespace VecMathDetail {

// x = m 2^e with m in [sqrt(1/2), sqrt(2)); returns m - 1 and sets e. x must be positive and finite.
inline __m128 SplitMantissa(__m128 x, __m128& e) {
    // Subnormals: scale into the normal range first.
    const __m128 tiny = _mm_cmplt_ps(x, V4(std::numeric_limits<float>::min()));
    x = V4Select(tiny, _mm_mul_ps(x, V4(8388608.0f)), x);
    const __m128 eAdjust = _mm_and_ps(tiny, V4(-23.0f));
    const __m128i xi = _mm_castps_si128(x);
    __m128 ex = _mm_cvtepi32_ps(_mm_sub_epi32(_mm_srli_epi32(xi, 23), _mm_set1_epi32(126)));
    __m128 m = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(xi, _mm_set1_epi32(0x007fffff)), _mm_set1_epi32(0x3f000000)));
    // m in [0.5, 1): below sqrt(1/2) double it and take one from the exponent.
    const __m128 low = _mm_cmplt_ps(m, V4(0.707106781187f));
    ex = _mm_sub_ps(ex, _mm_and_ps(low, V4(1.0f)));
    m = _mm_sub_ps(_mm_add_ps(m, _mm_and_ps(low, m)), V4(1.0f));
    e = _mm_add_ps(ex, eAdjust);
    return m;
}

// log(1 + m) - m + m^2/2 for |m| < 0.42, the classic single-precision minimax polynomial.
inline __m128 LogPoly(__m128 m, __m128 m2) {
    __m128 p = V4(7.0376836292e-2f);
    p = _mm_add_ps(_mm_mul_ps(p, m), V4(-1.1514610310e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, m), V4(1.1676998740e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, m), V4(-1.2420140846e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, m), V4(1.4249322787e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, m), V4(-1.6668057665e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, m), V4(2.0000714765e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, m), V4(-2.4999993993e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, m), V4(3.3333331174e-1f));
    return _mm_mul_ps(_mm_mul_ps(p, m), m2);
}

// The C library's answers where the polynomial has none: +inf, 0, negatives and NaN.
inline __m128 LogSpecials(__m128 x, __m128 r) {
    const __m128 inf = V4(std::numeric_limits<float>::infinity());
    r = V4Select(_mm_cmpeq_ps(x, inf), inf, r);
    r = V4Select(_mm_cmpeq_ps(x, _mm_setzero_ps()), V4(-std::numeric_limits<float>::infinity()), r);
    const __m128 bad = _mm_or_ps(_mm_cmplt_ps(x, _mm_setzero_ps()), _mm_cmpunord_ps(x, x));
    return V4Select(bad, V4(std::numeric_limits<float>::quiet_NaN()), r);
}

}  // namespace VecMathDetail

// Natural logarithm.
inline __m128 Log(__m128 x) {
    using namespace VecMathDetail;
    __m128 e;
    const __m128 m = SplitMantissa(x, e);
    const __m128 m2 = _mm_mul_ps(m, m);
    __m128 y = LogPoly(m, m2);
    y = _mm_add_ps(y, _mm_mul_ps(e, V4(-2.12194440e-4f)));
    y = _mm_sub_ps(y, _mm_mul_ps(m2, V4(0.5f)));
    __m128 r = _mm_add_ps(m, y);
    r = _mm_add_ps(r, _mm_mul_ps(e, V4(0.693359375f)));
    return LogSpecials(x, r);
}

// Base-2 logarithm: the exponent is added after the fraction's logarithm is scaled, so it stays exact.
inline __m128 Log2(__m128 x) {
    using namespace VecMathDetail;
    __m128 e;
    const __m128 m = SplitMantissa(x, e);
    const __m128 m2 = _mm_mul_ps(m, m);
    const __m128 y = _mm_sub_ps(LogPoly(m, m2), _mm_mul_ps(m2, V4(0.5f)));
    // log2(1 + m) = (m + y) log2(e), with log2(e) = 1 + 0.44269504: keeps m itself unrounded.
    const __m128 frac = _mm_add_ps(_mm_mul_ps(_mm_add_ps(m, y), V4(0.44269504089f)), _mm_add_ps(y, m));
    return LogSpecials(x, _mm_add_ps(frac, e));
}

inline __m128 Log10(__m128 x) { return _mm_mul_ps(Log(x), V4(0.434294481903f)); }

// e^x - 1 without the cancellation near 0: the polynomial's own 1 + r + r^2 P(r) less the 1 there.
inline __m128 Expm1(__m128 x) {
    using namespace VecMathDetail;
    const __m128 small = _mm_cmplt_ps(V4Abs(x), V4(0.34f));
    const __m128 r = V4Select(small, x, _mm_setzero_ps());
    __m128 p = V4(1.9875691500e-4f);
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(1.3981999507e-3f));
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(8.3334519073e-3f));
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(4.1665795894e-2f));
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(1.6666665459e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, r), V4(5.0000001201e-1f));
    const __m128 near0 = _mm_add_ps(_mm_mul_ps(p, _mm_mul_ps(r, r)), r);
    return V4Select(small, near0, _mm_sub_ps(Exp(x), V4(1.0f)));
}

// log(1 + x) without the rounding of 1 + x near 0: the logarithm's own polynomial in x there.
inline __m128 Log1p(__m128 x) {
    using namespace VecMathDetail;
    const __m128 small = _mm_and_ps(_mm_cmpgt_ps(x, V4(-0.29f)), _mm_cmplt_ps(x, V4(0.41f)));
    const __m128 m = V4Select(small, x, _mm_setzero_ps());
    const __m128 m2 = _mm_mul_ps(m, m);
    const __m128 near0 = _mm_add_ps(m, _mm_sub_ps(LogPoly(m, m2), _mm_mul_ps(m2, V4(0.5f))));
    return V4Select(small, near0, Log(_mm_add_ps(x, V4(1.0f))));
}

// x^y for x >= 0 (and NaN); pow(x, 0) = 1 and pow(1, y) = 1 whatever the other operand is, pow(x, 1) = x.
inline __m128 PowNonNeg(__m128 x, __m128 y) {
    const __m128 r = Exp2(_mm_mul_ps(y, Log2(x)));
    const __m128 one = V4(1.0f);
    const __m128 exact = V4Select(_mm_cmpeq_ps(y, one), x, r);
    return V4Select(_mm_or_ps(_mm_cmpeq_ps(y, _mm_setzero_ps()), _mm_cmpeq_ps(x, one)), one, exact);
}

// x^e for one exponent e over many x, negative x included, as powf has it: for x < 0 the result is
// |x|^e, negated for odd integral e, NaN for non-integral e.
class PowConst {
public:
    explicit PowConst(float exponent) : e_(V4(exponent)) {
        // powf(-x, e): real only for integral e, negative for odd e; +-inf exponents give positive results.
        float sign = std::numeric_limits<float>::quiet_NaN();
        if (std::isinf(exponent)) {
            sign = 1.0f;
        } else if (std::isfinite(exponent) && std::trunc(exponent) == exponent) {
            sign = std::fmod(exponent, 2.0f) != 0.0f ? -1.0f : 1.0f;
        }
        negSign_ = V4(sign);
    }
    __m128 operator()(__m128 x) const {
        const __m128 r = PowNonNeg(V4Abs(x), e_);
        return V4Select(_mm_cmplt_ps(x, _mm_setzero_ps()), _mm_mul_ps(r, negSign_), r);
    }
    __m128 Exponent() const { return e_; }

private:
    __m128 e_;
    __m128 negSign_;
};

// The processor's approximate reciprocal (relative error below 1.5 x 2^-12).
inline __m128 RcpApprox(__m128 x) { return _mm_rcp_ps(x); }

}  // namespace Imaging
