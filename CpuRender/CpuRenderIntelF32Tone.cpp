#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "CpuRender/CpuTone.h"
#include "CpuRender/CpuToneVector.h"
#include "platform/imaging/CpuFeatures.h"

// The AVX2 build of the vector bodies (CpuToneAvx2.cpp).
namespace CpuToneVector::avx2 {
void AutoShoulderApply(const KernelRegion& region, float width, float amount);
void Shoulder(const KernelRegion& region, float lo, float hi, float amount);
void CurveLUT(const KernelRegion& region, const CurveLookup& curve);
void CurveLUTVignette(const KernelRegion& region, const CurveLookup& curve, const CurveSpot& spot);
}  // namespace CpuToneVector::avx2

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
    if (Imaging::UseWideVectors()) CpuToneVector::avx2::AutoShoulderApply(region, width, amount);
    else CpuToneVector::sse4::AutoShoulderApply(region, width, amount);
}

void Shoulder(const KernelRegion& region, float lo, float hi, float amount) {
    if (Imaging::UseWideVectors()) CpuToneVector::avx2::Shoulder(region, lo, hi, amount);
    else CpuToneVector::sse4::Shoulder(region, lo, hi, amount);
}

void CurveLUT(const KernelRegion& region, const CurveLookup& curve) {
    if (Imaging::UseWideVectors()) CpuToneVector::avx2::CurveLUT(region, curve);
    else CpuToneVector::sse4::CurveLUT(region, curve);
}

void CurveLUTVignette(const KernelRegion& region, const CurveLookup& curve, const CurveSpot& spot) {
    if (Imaging::UseWideVectors()) CpuToneVector::avx2::CurveLUTVignette(region, curve, spot);
    else CpuToneVector::sse4::CurveLUTVignette(region, curve, spot);
}
