#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "CpuRender/CpuWeights.h"
#include "CpuRender/CpuWeightsVector.h"
#include "CpuRender/KernelLoop.h"
#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/VecMath.h"

// The AVX2 and AVX-512 builds of the vector bodies (CpuWeightsAvx2.cpp, CpuWeightsAvx512.cpp).
#define RZ_WEIGHT_KERNELS(ns)                                                                                    \
    namespace CpuWeightsVector::ns {                                                                             \
    void Shape(const ShapeTable& s, const float* weights, int count, float* shaped);                            \
    void GradMul(const KernelRegion& r, const LinearParams& g, const ShapeTable& s, float strength, const float gain[4]);   \
    void Gradient(const KernelRegion& r, const LinearParams& g, const ShapeTable& s, float strength, const float colour[4]); \
    void SpotMul(const KernelRegion& r, const RadialParams& g, const ShapeTable& s, float strength, const float gain[4]);   \
    void Vignette(const KernelRegion& r, const RadialParams& g, const ShapeTable& s, float strength, const float colour[4]); \
    }
RZ_WEIGHT_KERNELS(avx2)
RZ_WEIGHT_KERNELS(avx512)
#undef RZ_WEIGHT_KERNELS

namespace CpuRender {
namespace {

using CpuWeightsVector::LinearParams;
using CpuWeightsVector::RadialParams;
using CpuWeightsVector::ShapeTable;

// The shape curve: k (w / k)^q up to the knee, 1 - (1 - k) ((1 - w) / (1 - k))^q beyond it. Both
// sides are one power t^q of t in [0, 1], read from a table of kSteps steps by linear interpolation,
// so a weight costs two table reads instead of a logarithm and an exponential. With q in 2.5..5 the
// interpolation is within q (q - 1) / (8 kSteps^2) <= 6e-7 of t^q and the table's own powers within
// 5e-7, so the curve is within 1.2e-6 of its exact value (CpuBlurWeights_test checks it over the
// whole argument range). The ends are exact (S(0) = 0, S(1) = 1): t = 0 reads the table's 0.
// Built here, once, so every vector build reads the same table.
struct Shape : ShapeTable {
    explicit Shape(float knee) {
        k = std::min(std::max(knee, 0.001f), 0.999f);
        q = std::fabs(k - 0.5f) * 5.0f + 2.5f;
        rk = 1.0f / k;
        rj = 1.0f / (1.0f - k);
        // Eight powers at a time through the vector math; the entries past kSteps are never read.
        const Imaging::Vf vq = Imaging::VSet(q);
        for (int i = 0; i <= kSteps; i += 8) {
            const float t = static_cast<float>(i) / kSteps, d = 1.0f / kSteps;
            const Imaging::Vf v = Imaging::VFromHalves(_mm_setr_ps(t, t + d, t + 2 * d, t + 3 * d),
                                                       _mm_setr_ps(t + 4 * d, t + 5 * d, t + 6 * d, t + 7 * d));
            Imaging::VStore(table + i, Imaging::PowNonNeg(v, vq));
        }
        table[kSteps] = 1.0f;
    }
};

// The table for a knee. Each thread keeps the last few it made, since a band run asks again for
// every band and tool, and building one costs as much as shaping a few thousand pixels.
const ShapeTable& ShapeFor(float knee) {
    constexpr int kKept = 4;  // the spatial tools of one look
    struct Kept {
        uint32_t knee[kKept] = {};
        std::optional<Shape> shape[kKept];
        int next = 0;
    };
    thread_local Kept kept;
    const auto bits = std::bit_cast<uint32_t>(knee);
    for (int i = 0; i < kKept; ++i)
        if (kept.shape[i] && kept.knee[i] == bits) return *kept.shape[i];
    const int slot = kept.next;
    kept.next = (slot + 1) % kKept;
    kept.knee[slot] = bits;
    return kept.shape[slot].emplace(knee);
}

LinearParams Linear(float sx, float sy, float ex, float ey, float a) {
    LinearParams g{sx, sy, 0.0f, 0.0f, 0.0f, a};
    double ddx = static_cast<double>(ex - sx) * a, ddy = static_cast<double>(ey - sy);
    const double len = std::sqrt(ddx * ddx + ddy * ddy);
    if (len != 0.0) ddx /= len, ddy /= len;
    g.dx = static_cast<float>(ddx);
    g.dy = static_cast<float>(ddy);
    // Start and end at one place: no direction, every pixel gets the full weight.
    g.invLen = len != 0.0 ? static_cast<float>(1.0 / len) : 0.0f;
    return g;
}

RadialParams Radial(float x, float y, float radius, float a, float softness) {
    softness = std::max(softness, 0.01f);
    return RadialParams{x, y, 1.0f / std::max(radius, 0.1f), a, softness < 1.0f ? 1.0f / softness : 1.0f};
}

// The kernel in the widest build the processor runs; all give the same bytes.
template <class Params>
using WeightKernel = void (*)(const KernelRegion&, const Params&, const ShapeTable&, float, const float*);

template <class Params>
void Run(WeightKernel<Params> widest, WeightKernel<Params> wide, WeightKernel<Params> narrow, const KernelRegion& region,
         const Params& g, float knee, float strength, const float values[4]) {
    const KernelRegion r = Inside(region, region.source);
    if (!r.IsValid()) return;
    const ShapeTable& shape = ShapeFor(knee);
    const WeightKernel<Params> kernel = Imaging::UseWidestVectors() ? widest : Imaging::UseWideVectors() ? wide : narrow;
    kernel(r, g, shape, strength, values);
}

}  // namespace

void ShapeCurve(const float* weights, int count, float knee, float* shaped) {
    CpuWeightsVector::sse4::Shape(ShapeFor(knee), weights, count, shaped);
}

void GradMul(const KernelRegion& region, float x0, float y0, float x1, float y1, float aspect, float shape,
             float strength, const float gain[4]) {
    using namespace CpuWeightsVector;
    Run<LinearParams>(avx512::GradMul, avx2::GradMul, sse4::GradMul, region, Linear(x0, y0, x1, y1, aspect), shape, strength, gain);
}

void Gradient(const KernelRegion& region, float x0, float y0, float x1, float y1, float aspect, float shape,
              float strength, const float colour[4]) {
    using namespace CpuWeightsVector;
    Run<LinearParams>(avx512::Gradient, avx2::Gradient, sse4::Gradient, region, Linear(x0, y0, x1, y1, aspect), shape, strength, colour);
}

void SpotMul(const KernelRegion& region, float cx, float cy, float radius, float aspect, float softness, float shape,
             float strength, const float gain[4]) {
    using namespace CpuWeightsVector;
    Run<RadialParams>(avx512::SpotMul, avx2::SpotMul, sse4::SpotMul, region, Radial(cx, cy, radius, aspect, softness), shape,
                      strength, gain);
}

void Vignette(const KernelRegion& region, float cx, float cy, float radius, float aspect, float softness, float shape,
              float strength, const float colour[4]) {
    using namespace CpuWeightsVector;
    Run<RadialParams>(avx512::Vignette, avx2::Vignette, sse4::Vignette, region, Radial(cx, cy, radius, aspect, softness), shape,
                      strength, colour);
}

void FilmGrain(const KernelRegion& region, const FloatBufferRGBA* grain, bool, const float amplitude[4], const float*,
               float shadowAmount, float shadowPoint, float highlightAmount, float highlightPoint) {
    if (!grain || !grain->pixels) return;
    const KernelRegion r = Inside(region, region.source, grain);
    const float so = std::max(shadowPoint, 0.001f), hp = std::min(highlightPoint, 0.999f);
    const float shadowGain = shadowAmount / so, invHigh = 1.0f / (1.0f - hp);
    const V4 amp{amplitude[0], amplitude[1], amplitude[2], 1.0f};
    const __m128 kLow = _mm_set1_ps(-64.0f), kHigh = _mm_set1_ps(64.0f);
    // The exponent of one pixel, from its picture value e and grain value at g.
    const auto exponent = [&](V4 e, const float* g) {
        const float lum = 0.2126f * e[0] + 0.7152f * e[1] + 0.0722f * e[2];
        const float l = std::min(std::max(1.0f - (so - lum) * shadowGain, 0.0f), 1.0f);
        const float o = std::min(std::max(1.0f - (lum - hp) * invHigh, 0.0f), 1.0f);
        const float q = std::min(std::max(highlightAmount * o * o * o + (1.0f - highlightAmount), 0.0f), 1.0f);
        // At most 2^64 either way: a finite picture stays finite however strong the grain.
        return _mm_min_ps(_mm_max_ps(static_cast<__m128>(Load(g) * amp * (l * l * q)), kLow), kHigh);
    };
    ForRows(r, [&](int y) {
        const float* s = SrcRow(r, y);
        const float* g = ImageRow(*grain, y, r.x0);
        float* d = DstRow(r, y);
        const int n = r.Width();
        int i = 0;
        // Four pixels side by side, their weights lane by lane with the operations above in their
        // order (max(lo, x) and min(hi, x) keep a NaN as std::max and std::min do); two pixels
        // share one exponential. Each pixel is read before its place is written.
        for (; i + 4 <= n; i += 4) {
            __m128 e[4] = {static_cast<__m128>(Load(s + 4 * i)), static_cast<__m128>(Load(s + 4 * i + 4)),
                           static_cast<__m128>(Load(s + 4 * i + 8)), static_cast<__m128>(Load(s + 4 * i + 12))};
            __m128 red = e[0], green = e[1], blue = e[2], alpha = e[3];
            _MM_TRANSPOSE4_PS(red, green, blue, alpha);
            const V4 lum = 0.2126f * static_cast<V4>(red) + 0.7152f * static_cast<V4>(green) + 0.0722f * static_cast<V4>(blue);
            const auto unit = [](V4 x) {
                return static_cast<V4>(_mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), static_cast<__m128>(x))));
            };
            const V4 l = unit(1.0f - (so - lum) * shadowGain);
            const V4 o = unit(1.0f - (lum - hp) * invHigh);
            const V4 q = unit(highlightAmount * o * o * o + (1.0f - highlightAmount));
            const V4 w = l * l * q;
            __m128 k[4];
            for (int m = 0; m < 4; ++m)
                k[m] = _mm_min_ps(_mm_max_ps(static_cast<__m128>(Load(g + 4 * (i + m)) * amp * w[m]), kLow), kHigh);
            const Imaging::Vf p0 = Imaging::Exp2(Imaging::Vf{k[0], k[1]}), p1 = Imaging::Exp2(Imaging::Vf{k[2], k[3]});
            Store(d + 4 * i, static_cast<V4>(e[0]) * static_cast<V4>(p0.lo));
            Store(d + 4 * i + 4, static_cast<V4>(e[1]) * static_cast<V4>(p0.hi));
            Store(d + 4 * i + 8, static_cast<V4>(e[2]) * static_cast<V4>(p1.lo));
            Store(d + 4 * i + 12, static_cast<V4>(e[3]) * static_cast<V4>(p1.hi));
        }
        for (; i + 2 <= n; i += 2) {
            const V4 e0 = Load(s + 4 * i), e1 = Load(s + 4 * i + 4);
            const __m128 k0 = exponent(e0, g + 4 * i), k1 = exponent(e1, g + 4 * i + 4);
            const Imaging::Vf p = Imaging::Exp2(Imaging::Vf{k0, k1});
            Store(d + 4 * i, e0 * static_cast<V4>(p.lo));
            Store(d + 4 * i + 4, e1 * static_cast<V4>(p.hi));
        }
        for (; i < n; ++i) {
            const V4 e = Load(s + 4 * i);
            const __m128 k = exponent(e, g + 4 * i);
            Store(d + 4 * i, e * static_cast<V4>(Imaging::Exp2(Imaging::Vf{k, k}).lo));
        }
    });
}

namespace {

constexpr uint64_t kModulus = 2147483647;  // 2^31 - 1
constexpr uint64_t kMultiplier = 16807;

// a x mod 2^31 - 1 for a, x below 2^31: the product's high part folded onto its low 31 bits.
inline uint64_t MulMod(uint64_t a, uint64_t x) {
    const uint64_t p = a * x;
    const uint64_t r = (p & kModulus) + (p >> 31);
    return r >= kModulus ? r - kModulus : r;
}

uint64_t PowMod(uint64_t base, uint64_t exponent) {
    uint64_t result = 1;
    for (; exponent; exponent >>= 1) {
        if (exponent & 1) result = MulMod(result, base);
        base = MulMod(base, base);
    }
    return result;
}

}  // namespace

void GrainNoise(FloatBufferRGBA& image, int32_t seed, bool colorGrain, float q) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return;
    int64_t start = static_cast<int64_t>(seed) % static_cast<int64_t>(kModulus);
    if (start < 0) start += static_cast<int64_t>(kModulus);
    if (start == 0) start = 1;
    // The 256 values a byte can give, computed as the per-pixel formula would.
    float level[256];
    for (int b = 0; b < 256; ++b) level[b] = (static_cast<float>(b) / 255.0f - 0.5f) / q;
    const int width = image.width;
    Imaging::ParallelRows(0, image.height, [&](int yBegin, int yEnd) {
        uint64_t x = MulMod(PowMod(kMultiplier, static_cast<uint64_t>(yBegin) * static_cast<uint64_t>(width)),
                            static_cast<uint64_t>(start));
        for (int y = yBegin; y < yEnd; ++y) {
            FloatPixelRGBA* row = image.Row(y);
            if (colorGrain) {
                for (int i = 0; i < width; ++i) {
                    x = MulMod(kMultiplier, x);
                    row[i] = {level[x & 255], level[(x >> 8) & 255], level[(x >> 16) & 255], level[x >> 24]};
                }
            } else {
                for (int i = 0; i < width; ++i) {
                    x = MulMod(kMultiplier, x);
                    const float v = level[x & 255];
                    row[i] = {v, v, v, v};
                }
            }
        }
    });
}

}  // namespace CpuRender
