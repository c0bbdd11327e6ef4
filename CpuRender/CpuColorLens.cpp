// Flare and streak kernels: the shutter-streak halves and the flares.
#include <algorithm>
#include <cmath>

#include "CpuRender/CpuLens.h"
#include "CpuRender/KernelLoop.h"
#include "platform/imaging/CpuFeatures.h"

// The power kernels' vector bodies in their builds (CpuRenderIntelF32Math.cpp, CpuMathAvx2.cpp,
// CpuMathAvx512.cpp).
namespace CpuMathVector {
namespace sse4 {
// Each build receives the region already narrowed by Inside, the last readable source row and the
// offset rows / 3 computed by PostStreak.
void PostStreak(const KernelRegion& region, const FloatBufferRGBA& added, int last, float offset, float gain, float exponent);
}
namespace avx2 {
void PostStreak(const KernelRegion& region, const FloatBufferRGBA& added, int last, float offset, float gain, float exponent);
}
namespace avx512 {
void PostStreak(const KernelRegion& region, const FloatBufferRGBA& added, int last, float offset, float gain, float exponent);
}
}  // namespace CpuMathVector

namespace CpuRender {

// Destination rows fall into thirds of rows. The middle third is zeroed, and the outer thirds
// average source rows 3k..3k+2, with k counted from the start of their third. For rows = 9, y = 1
// and y = 7 both average rows 3, 4 and 5, and y = 4 is zero.
void PreStreak(const KernelRegion& region, int rows) {
    const KernelRegion r = Inside(region, region.source);
    if (!r.IsValid()) return;
    const int third = rows / 3, secondStart = (2 * rows) / 3;
    // The row count is also bounded by the source, so a count beyond it reads the last row again.
    const int last = std::max(std::min(rows, r.source->height) - 1, 0);
    const V4 kThird = Broadcast(0.33333334f);
    ForRows(r, [&](int y) {
        float* d = DstRow(r, y);
        const int n = r.Width();
        if (y >= third && y < secondStart) {
            for (int i = 0; i < n; ++i) Store(d + 4 * i, V4{});
            return;
        }
        const int k = y < third ? y : y - secondStart;
        // The clamps keep each read within rows 0..last.
        const float* s0 = ImageRow(*r.source, std::clamp(3 * k, 0, last), r.x0);
        const float* s1 = ImageRow(*r.source, std::clamp(3 * k + 1, 0, last), r.x0);
        const float* s2 = ImageRow(*r.source, std::clamp(3 * k + 2, 0, last), r.x0);
        for (int i = 0; i < n; ++i) Store(d + 4 * i, (Load(s0 + 4 * i) + Load(s1 + 4 * i) + Load(s2 + 4 * i)) * kThird);
    });
}

// last and the offset are computed once here. The widest vector build the CPU supports runs them.
// For rows = 9 the offset is 3.
void PostStreak(const KernelRegion& region, const FloatBufferRGBA& added, int rows, float gain, float exponent) {
    const KernelRegion r = Inside(region, region.source, &added);
    if (!r.IsValid()) return;
    const int last = std::max(std::min(rows, r.source->height) - 1, 0);
    const float offset = static_cast<float>(rows) / 3.0f;
    if (Imaging::UseWidestVectors()) CpuMathVector::avx512::PostStreak(r, added, last, offset, gain, exponent);
    else if (Imaging::UseWideVectors()) CpuMathVector::avx2::PostStreak(r, added, last, offset, gain, exponent);
    else CpuMathVector::sse4::PostStreak(r, added, last, offset, gain, exponent);
}

void FlareThreshold(const KernelRegion& region, float low, float high, float gain) {
    const KernelRegion r = Inside(region, region.source);
    const float c = std::fmax(high - low, 0.001f);
    const V4 vlow = Broadcast(low), invC = Broadcast(1.0f / c), zero{}, one = Broadcast(1.0f), two = Broadcast(2.0f);
    const V4 half = Broadcast(0.5f * gain);
    ForRows(r, [&](int y) {
        const float* s = SrcRow(r, y);
        float* d = DstRow(r, y);
        const int n = r.Width();
        for (int i = 0; i < n; ++i) {
            const V4 x = Load(s + 4 * i);
            const V4 g = Min(Max((x - vlow) * invC, zero), one);
            const V4 l = Min(Max(two - two * g, zero), one);
            const V4 g2 = Min(two * g, one);
            Store(d + 4 * i, x * (one - l * l + g2 * g2) * half);
        }
    });
}

void FlareReflection(const KernelRegion& region, float own, float mirrored, int width, int height) {
    const KernelRegion r = Inside(region, region.source);
    if (!r.IsValid()) return;
    const V4 va = Broadcast(own), vm = Broadcast(mirrored);
    const int lastX = r.source->width - 1, lastY = r.source->height - 1;
    ForRows(r, [&](int y) {
        // The row is mirrored within height and clamped into the source. For example, height 100
        // and y = 10 read row 89. The long long arithmetic keeps height - 1 - y from overflowing.
        const int my = static_cast<int>(std::clamp(std::min<long long>(height - 1LL - y, height - 1LL), 0LL, 0LL + lastY));
        const float* s = SrcRow(r, y);
        // The mirrored row is read from column 0, so mx indexes it directly, while s starts at x0.
        const float* m = ImageRow(*r.source, my, 0);
        float* d = DstRow(r, y);
        for (int x = r.x0; x < r.x1; ++x) {
            const int mx = static_cast<int>(std::clamp(std::min<long long>(width - 1LL - x, width - 1LL), 0LL, 0LL + lastX));
            const int i = x - r.x0;
            Store(d + 4 * i, Load(s + 4 * i) * va + Load(m + 4 * mx) * vm);
        }
    });
}

}  // namespace CpuRender
