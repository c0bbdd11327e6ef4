#pragma once
#include <xmmintrin.h>

// Four single-precision results per call from the C library's vector math (libmvec), each lane as
// the scalar function gives it within a few units in the last place, special cases included
// (0 ^ y, x ^ 0, a negative base). Deterministic on a given processor.
extern "C" __m128 _ZGVbN4vv_powf(__m128, __m128);
extern "C" __m128 _ZGVbN4v_expf(__m128);
extern "C" __m128 _ZGVbN4v_logf(__m128);

namespace Imaging {

inline __m128 Pow4(__m128 base, __m128 exponent) { return _ZGVbN4vv_powf(base, exponent); }
inline __m128 Exp4(__m128 x) { return _ZGVbN4v_expf(x); }
inline __m128 Log4(__m128 x) { return _ZGVbN4v_logf(x); }

}  // namespace Imaging
