#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CpuRender/CpuWeights.h"
#include "CpuRender/KernelLoop.h"
#include "platform/imaging/VecMath.h"

namespace CpuRender {
namespace {

inline V4 Clamp01(V4 v) { return Min(Max(v, Broadcast(0.0f)), Broadcast(1.0f)); }
inline V4 Sqrt(V4 x) { return static_cast<V4>(_mm_sqrt_ps(static_cast<__m128>(x))); }

// The shape curve: k (w / k)^q up to the knee, 1 - (1 - k) ((1 - w) / (1 - k))^q beyond it. Both
// sides are one power t^q of t in [0, 1], read from a table of kSteps steps by linear interpolation,
// so a weight costs two table reads instead of a logarithm and an exponential. With q in 2.5..5 the
// interpolation is within q (q - 1) / (8 kSteps^2) <= 6e-7 of t^q and the table's own powers within
// 5e-7, so the curve is within 1.2e-6 of its exact value (CpuBlurWeights_test checks it over the
// whole argument range). The ends are exact (S(0) = 0, S(1) = 1): t = 0 reads the table's 0.
struct Shape {
    static constexpr int kSteps = 2048;
    float k, q, rk, rj;
    alignas(64) float table[kSteps + 8];

    explicit Shape(float knee) : k(std::min(std::max(knee, 0.001f), 0.999f)), q(std::fabs(k - 0.5f) * 5.0f + 2.5f) {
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
    // Shapes four weights in [0, 1].
    V4 operator()(V4 w) const {
        const I4 below = w <= k;
        const V4 t = Min(below ? w * rk : (1.0f - w) * rj, Broadcast(1.0f));
        const V4 u = t * static_cast<float>(kSteps);
        const I4 n = __builtin_convertvector(u, I4), last = {kSteps - 1, kSteps - 1, kSteps - 1, kSteps - 1};
        const I4 i = n < last ? n : last;
        const V4 f = u - __builtin_convertvector(i, V4);
        const V4 a{table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
        const V4 b{table[i[0] + 1], table[i[1] + 1], table[i[2] + 1], table[i[3] + 1]};
        const V4 p = a + (b - a) * f;
        return below ? k * p : 1.0f - (1.0f - k) * p;
    }
};

// Direction of a linear gradient, normalised and pre-divided so the pixel loop only multiplies.
struct Linear {
    float x0, y0, dx, dy, invLen, aspect;
    Linear(float sx, float sy, float ex, float ey, float a) : x0(sx), y0(sy), aspect(a) {
        double ddx = static_cast<double>(ex - sx) * a, ddy = static_cast<double>(ey - sy);
        const double len = std::sqrt(ddx * ddx + ddy * ddy);
        if (len != 0.0) ddx /= len, ddy /= len;
        dx = static_cast<float>(ddx);
        dy = static_cast<float>(ddy);
        // Start and end at one place: no direction, every pixel gets the full weight.
        invLen = len != 0.0 ? static_cast<float>(1.0 / len) : 0.0f;
    }
    V4 Weight(V4 x, float y) const { return Clamp01(1.0f - (dy * (y - y0) + dx * aspect * (x - x0)) * invLen); }
};

struct Radial {
    float cx, cy, invRadius, aspect, f;
    Radial(float x, float y, float radius, float a, float softness)
        : cx(x), cy(y), invRadius(1.0f / std::max(radius, 0.1f)), aspect(a) {
        softness = std::max(softness, 0.01f);
        f = softness < 1.0f ? 1.0f / softness : 1.0f;
    }
    V4 Weight(V4 x, float y) const {
        const V4 ddx = (x - cx) * aspect;
        const float ddy = y - cy;
        return Clamp01((1.0f - Clamp01(Sqrt(ddx * ddx + ddy * ddy) * invRadius)) * f);
    }
};

// Every pixel: P' = combine(P, S(weight)), then P' + (P - P') (1 - strength). The weights of a
// run of columns are shaped four at a time into a small buffer first, then the pixels read them
// one by one. A weight depends only on its pixel's column and row, so a tile renders the same
// pixels as the whole frame.
template <class Weight, class Combine>
void Spatial(const KernelRegion& region, const Weight& weight, float knee, float strength, Combine&& combine) {
    const KernelRegion r = Inside(region, region.source);
    const Shape shape(knee);
    const V4 keep = Broadcast(1.0f - strength);
    ForRows(r, [&](int y) {
        constexpr int kRun = 64;
        alignas(16) float shaped[kRun];
        const float* s = SrcRow(r, y);
        float* d = DstRow(r, y);
        const int n = r.Width();
        const float fy = static_cast<float>(y);
        for (int i = 0; i < n; i += kRun) {
            const int m = std::min(kRun, n - i);
            for (int j = 0; j < m; j += 4) {
                const float x = static_cast<float>(r.x0 + i + j);
                Store(shaped + j, shape(weight.Weight(V4{x, x + 1.0f, x + 2.0f, x + 3.0f}, fy)));
            }
            const float* ps = s + 4 * i;
            float* pd = d + 4 * i;
            for (int j = 0; j < m; ++j) {
                const V4 p = Load(ps + 4 * j);
                const V4 q = combine(p, Broadcast(shaped[j]));
                Store(pd + 4 * j, q + (p - q) * keep);
            }
        }
    });
}

}  // namespace

void ShapeCurve(const float* weights, int count, float knee, float* shaped) {
    const Shape shape(knee);
    for (int i = 0; i < count; ++i) shaped[i] = shape(Clamp01(Broadcast(weights[i])))[0];
}

void GradMul(const KernelRegion& region, float x0, float y0, float x1, float y1, float aspect, float shape,
             float strength, const float gain[4]) {
    const V4 g = Load(gain);
    Spatial(region, Linear(x0, y0, x1, y1, aspect), shape, strength, [g](V4 p, V4 s) { return p + (g * p - p) * s; });
}

void Gradient(const KernelRegion& region, float x0, float y0, float x1, float y1, float aspect, float shape,
              float strength, const float colour[4]) {
    const V4 c = Load(colour);
    Spatial(region, Linear(x0, y0, x1, y1, aspect), shape, strength, [c](V4 p, V4 s) { return (s * (c - 1.0f) + 1.0f) * p; });
}

void SpotMul(const KernelRegion& region, float cx, float cy, float radius, float aspect, float softness, float shape,
             float strength, const float gain[4]) {
    const V4 g = Load(gain);
    Spatial(region, Radial(cx, cy, radius, aspect, softness), shape, strength, [g](V4 p, V4 s) { return p + (g * p - p) * s; });
}

void Vignette(const KernelRegion& region, float cx, float cy, float radius, float aspect, float softness, float shape,
              float strength, const float colour[4]) {
    const V4 c = Load(colour);
    Spatial(region, Radial(cx, cy, radius, aspect, softness), shape, strength,
            [c](V4 p, V4 s) { return (s * (1.0f - c) + c) * p; });
}

void FilmGrain(const KernelRegion& region, const FloatBufferRGBA* grain, bool, const float amplitude[4], const float*,
               float shadowAmount, float shadowPoint, float highlightAmount, float highlightPoint) {
    if (!grain || !grain->pixels) return;
    const KernelRegion r = Inside(region, region.source, grain);
    const float so = std::max(shadowPoint, 0.001f), hp = std::min(highlightPoint, 0.999f);
    const float shadowGain = shadowAmount / so, invHigh = 1.0f / (1.0f - hp);
    const V4 amp{amplitude[0], amplitude[1], amplitude[2], 1.0f};
    ForRows(r, [&](int y) {
        const float* s = SrcRow(r, y);
        const float* g = ImageRow(*grain, y, r.x0);
        float* d = DstRow(r, y);
        const int n = r.Width();
        for (int i = 0; i < n; ++i) {
            const V4 e = Load(s + 4 * i);
            const float lum = 0.2126f * e[0] + 0.7152f * e[1] + 0.0722f * e[2];
            const float l = std::min(std::max(1.0f - (so - lum) * shadowGain, 0.0f), 1.0f);
            const float o = std::min(std::max(1.0f - (lum - hp) * invHigh, 0.0f), 1.0f);
            const float q = std::min(std::max(highlightAmount * o * o * o + (1.0f - highlightAmount), 0.0f), 1.0f);
            const __m128 k = static_cast<__m128>(Load(g + 4 * i) * amp * (l * l * q));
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
