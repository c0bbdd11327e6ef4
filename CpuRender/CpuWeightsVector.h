#pragma once
// The vector bodies of the spatial weight kernels, defined here because they are built three times:
// included by CpuBlurWeights.cpp (the SSE4 build), CpuWeightsAvx2.cpp and CpuWeightsAvx512.cpp (each
// in its own inline namespace); the entry points in CpuBlurWeights.cpp pick one. Include nowhere else.
// Every build does the same float operations per pixel, so they all give the same bytes.
#include <algorithm>

#include "CpuRender/KernelFrame.h"
#include "CpuRender/PixelLoop.h"
#include "platform/imaging/VecMath.h"

namespace CpuWeightsVector {

// The shape curve's constants and table, built once per call by the entry points (CpuBlurWeights.cpp
// says how they are chosen).
struct ShapeTable {
    static constexpr int kSteps = 2048;
    float k, q, rk, rj;
    alignas(64) float table[kSteps + 8];
};

// Direction of a linear gradient, normalised and pre-divided so the pixel loop only multiplies.
struct LinearParams {
    float x0, y0, dx, dy, invLen, aspect;
};

struct RadialParams {
    float cx, cy, invRadius, aspect, f;
};

inline namespace RZ_SIMD_NS {

using Imaging::Vf;

namespace {

constexpr int kLanes = 4 * CpuPixels::kGroup;

#if defined(RZ_VEC_AVX512)
// Columns x, x + 1, ... as floats, one per lane.
RZ_VEC_INLINE Vf Columns(int x) {
    return Vf{_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(x), _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)))};
}
// The table's entries i and i + 1 for integral i in [0, kSteps). Both come in one 64-bit element:
// half the gathered elements of two float gathers, and each element costs on AMD cores.
RZ_VEC_INLINE void Entries(const float* table, Vf i, Vf& a, Vf& b) {
    const __m512i n = _mm512_cvtps_epi32(i.v);
    const __m512i low = _mm512_i32gather_epi64(_mm512_castsi512_si256(n), table, 4);
    const __m512i high = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(n, 1), table, 4);
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    a = Vf{_mm512_castsi512_ps(_mm512_permutex2var_epi32(low, even, high))};
    b = Vf{_mm512_castsi512_ps(_mm512_permutex2var_epi32(low, _mm512_add_epi32(even, _mm512_set1_epi32(1)), high))};
}
// Each of the kGroup weights at w spread over its pixel's four channels.
RZ_VEC_INLINE Vf Spread(const float* w) {
    const __m512i lanes = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    return Vf{_mm512_permutexvar_ps(lanes, _mm512_castps128_ps512(_mm_loadu_ps(w)))};
}
#elif defined(RZ_VEC_AVX2)
RZ_VEC_INLINE Vf Columns(int x) {
    return Vf{_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)))};
}
RZ_VEC_INLINE void Entries(const float* table, Vf i, Vf& a, Vf& b) {
    const __m256i n = _mm256_cvtps_epi32(i.v);
    const auto* base = reinterpret_cast<const long long*>(table);
    const __m256 low = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(n), 4));
    const __m256 high = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(n, 1), 4));
    // Pairs (a0 b0 a1 b1 | a2 b2 a3 b3) and the next four: split, then the 64-bit quarters in order.
    const __m256 evens = _mm256_shuffle_ps(low, high, 0x88), odds = _mm256_shuffle_ps(low, high, 0xdd);
    a = Vf{_mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(evens), 0xd8))};
    b = Vf{_mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(odds), 0xd8))};
}
RZ_VEC_INLINE Vf Spread(const float* w) { return Vf{_mm256_setr_m128(_mm_set1_ps(w[0]), _mm_set1_ps(w[1]))}; }
#else
RZ_VEC_INLINE Vf Columns(int x) {
    const __m128i base = _mm_set1_epi32(x);
    return Vf{_mm_cvtepi32_ps(_mm_add_epi32(base, _mm_setr_epi32(0, 1, 2, 3))),
              _mm_cvtepi32_ps(_mm_add_epi32(base, _mm_setr_epi32(4, 5, 6, 7)))};
}
RZ_VEC_INLINE void Entries(const float* table, Vf i, Vf& a, Vf& b) {
    alignas(16) int n[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(n), _mm_cvtps_epi32(i.lo));
    _mm_store_si128(reinterpret_cast<__m128i*>(n + 4), _mm_cvtps_epi32(i.hi));
    a = Vf{_mm_setr_ps(table[n[0]], table[n[1]], table[n[2]], table[n[3]]), _mm_setr_ps(table[n[4]], table[n[5]], table[n[6]], table[n[7]])};
    b = Vf{_mm_setr_ps(table[n[0] + 1], table[n[1] + 1], table[n[2] + 1], table[n[3] + 1]),
           _mm_setr_ps(table[n[4] + 1], table[n[5] + 1], table[n[6] + 1], table[n[7] + 1])};
}
RZ_VEC_INLINE Vf Spread(const float* w) { return Vf{_mm_set1_ps(w[0]), _mm_set1_ps(w[1])}; }
#endif

RZ_VEC_INLINE Vf Clamp01(Vf v) { return Imaging::VClampNaNLow(v, Imaging::VZero(), Imaging::VSet(1.0f)); }

// Shapes kLanes weights in [0, 1]: two table reads and a linear step instead of a power.
RZ_VEC_INLINE Vf Shaped(const ShapeTable& s, Vf w) {
    using namespace Imaging;
    const Vm below = w <= s.k;
    const Vf t = VMinNaNHigh(VSelect(below, w * s.rk, (1.0f - w) * s.rj), VSet(1.0f));
    const Vf u = t * static_cast<float>(ShapeTable::kSteps);
    // u >= 0, so its floor is the truncation the table index needs.
    const Vf i = VMinNaNHigh(VFloor(u), VSet(static_cast<float>(ShapeTable::kSteps - 1)));
    const Vf f = u - i;
    Vf a = VZero(), b = VZero();
    Entries(s.table, i, a, b);
    const Vf p = a + (b - a) * f;
    return VSelect(below, s.k * p, 1.0f - (1.0f - s.k) * p);
}

struct LinearWeight {
    LinearParams g;
    RZ_VEC_INLINE Vf operator()(Vf x, float y) const {
        const float along = g.dy * (y - g.y0), across = g.dx * g.aspect;
        return Clamp01(1.0f - (along + across * (x - g.x0)) * g.invLen);
    }
};

struct RadialWeight {
    RadialParams g;
    RZ_VEC_INLINE Vf operator()(Vf x, float y) const {
        const Vf ddx = (x - g.cx) * g.aspect;
        const float ddy = y - g.cy;
        return Clamp01((1.0f - Clamp01(Imaging::VSqrt(ddx * ddx + ddy * ddy) * g.invRadius)) * g.f);
    }
};

// Every pixel: P' = combine(P, S(weight)), then P' + (P - P') (1 - strength). The weights of a run of
// columns are shaped kLanes at a time into a small buffer, then spread over their pixels' channels.
// A weight depends only on its pixel's column and row, so a tile renders the same pixels as the
// whole frame.
template <class Weight, class Combine>
void Spatial(const KernelRegion& r, const Weight& weight, const ShapeTable& shape, float strength, const Combine& combine) {
    using namespace CpuPixels;
    const Vf keep = Imaging::VSet(1.0f - strength);
    auto pixels = [&](Vf p, const float* w) __attribute__((always_inline)) {
        const Vf q = combine(p, Spread(w));
        return q + (p - q) * keep;
    };
    // Most of a frame lies where the weight is clamped to 0 or 1: their shapes are found once, and a
    // run of lanes all at one of them skips the table.
    const Vf shapedZero = Shaped(shape, Imaging::VZero()), shapedOne = Shaped(shape, Imaging::VSet(1.0f));
    auto shapedRun = [&](Vf w) __attribute__((always_inline)) {
        if (Imaging::VAll(w == 0.0f)) return shapedZero;
        if (Imaging::VAll(w == 1.0f)) return shapedOne;
        return Shaped(shape, w);
    };
    MapRows(r, [&](int y, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        constexpr int kRun = 64;
        alignas(64) float shaped[kRun];
        const float fy = static_cast<float>(y);
        for (int i = 0; i < width; i += kRun) {
            const int m = std::min(kRun, width - i);
            for (int j = 0; j < m; j += kLanes) Imaging::VStore(shaped + j, shapedRun(weight(Columns(r.x0 + i + j), fy)));
            int j = 0;
            for (; j + kGroup <= m; j += kGroup) StorePair(d + i + j, pixels(LoadPair(s + i + j), shaped + j));
            if (j < m) StorePart(d + i + j, pixels(LoadPart(s + i + j, m - j), shaped + j), m - j);
        }
    });
}

}  // namespace

void Shape(const ShapeTable& s, const float* weights, int count, float* shaped) {
    using namespace Imaging;
    for (int i = 0; i < count; i += kLanes) {
        alignas(64) float w[kLanes] = {};
        for (int j = 0; j < kLanes && i + j < count; ++j) w[j] = weights[i + j];
        alignas(64) float out[kLanes];
        VStore(out, Shaped(s, Clamp01(VLoad(w))));
        for (int j = 0; j < kLanes && i + j < count; ++j) shaped[i + j] = out[j];
    }
}

void GradMul(const KernelRegion& r, const LinearParams& g, const ShapeTable& s, float strength, const float gain[4]) {
    const Vf vg = Imaging::VSet4(gain[0], gain[1], gain[2], gain[3]);
    Spatial(r, LinearWeight{g}, s, strength, [vg](Vf p, Vf w) __attribute__((always_inline)) { return p + (vg * p - p) * w; });
}

void Gradient(const KernelRegion& r, const LinearParams& g, const ShapeTable& s, float strength, const float colour[4]) {
    const Vf c1 = Imaging::VSet4(colour[0] - 1.0f, colour[1] - 1.0f, colour[2] - 1.0f, colour[3] - 1.0f);
    Spatial(r, LinearWeight{g}, s, strength, [c1](Vf p, Vf w) __attribute__((always_inline)) { return (w * c1 + 1.0f) * p; });
}

void SpotMul(const KernelRegion& r, const RadialParams& g, const ShapeTable& s, float strength, const float gain[4]) {
    const Vf vg = Imaging::VSet4(gain[0], gain[1], gain[2], gain[3]);
    Spatial(r, RadialWeight{g}, s, strength, [vg](Vf p, Vf w) __attribute__((always_inline)) { return p + (vg * p - p) * w; });
}

void Vignette(const KernelRegion& r, const RadialParams& g, const ShapeTable& s, float strength, const float colour[4]) {
    const Vf c = Imaging::VSet4(colour[0], colour[1], colour[2], colour[3]);
    const Vf c1 = Imaging::VSet4(1.0f - colour[0], 1.0f - colour[1], 1.0f - colour[2], 1.0f - colour[3]);
    Spatial(r, RadialWeight{g}, s, strength, [c, c1](Vf p, Vf w) __attribute__((always_inline)) { return (w * c1 + c) * p; });
}

}  // inline namespace RZ_SIMD_NS
}  // namespace CpuWeightsVector
