#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CpuRender/CpuWeights.h"
#include "CpuRender/KernelLoop.h"
#include "platform/imaging/VecMath.h"

namespace CpuRender {
namespace {

inline V4 Clamp01(V4 v) { return Min(Max(v, Broadcast(0.0f)), Broadcast(1.0f)); }
// Eight powers at once: the vector math overlaps two four-float chains.
inline void Pow(V4& a, V4& b, float y) {
    const Imaging::Vf r = Imaging::PowNonNeg(Imaging::Vf{static_cast<__m128>(a), static_cast<__m128>(b)}, Imaging::VSet(y));
    a = static_cast<V4>(r.lo);
    b = static_cast<V4>(r.hi);
}
inline V4 Sqrt(V4 x) { return static_cast<V4>(_mm_sqrt_ps(static_cast<__m128>(x))); }

// The shape curve, four weights at a time: k (w / k)^q up to the knee, 1 - (1 - k) ((1 - w) / (1 - k))^q
// beyond it; one power per weight, the side chosen by a select. The ends are exact (S(0) = 0,
// S(1) = 1), so a group of weights that are all 0 or 1 skips the power: most of a frame lies fully
// inside or outside a spot.
struct Shape {
    float k, q;
    explicit Shape(float knee) : k(std::min(std::max(knee, 0.001f), 0.999f)), q(std::fabs(k - 0.5f) * 5.0f + 2.5f) {}
    // Shapes eight weights in place.
    void operator()(V4& w0, V4& w1) const {
        const I4 end0 = (w0 == 0.0f) | (w0 == 1.0f), end1 = (w1 == 0.0f) | (w1 == 1.0f);
        const I4 ends = end0 & end1;
        if (ends[0] & ends[1] & ends[2] & ends[3]) return;
        const I4 below0 = w0 <= k, below1 = w1 <= k;
        const float rk = 1.0f / k, rj = 1.0f / (1.0f - k);
        V4 p0 = below0 ? w0 * rk : (1.0f - w0) * rj, p1 = below1 ? w1 * rk : (1.0f - w1) * rj;
        Pow(p0, p1, q);
        w0 = end0 ? w0 : (below0 ? k * p0 : 1.0f - (1.0f - k) * p0);
        w1 = end1 ? w1 : (below1 ? k * p1 : 1.0f - (1.0f - k) * p1);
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

// Every pixel: P' = combine(P, S(weight)), then P' + (P - P') (1 - strength). Weights go eight
// columns at a time; the last group of a row computes unused lanes, so every pixel takes the same
// path wherever it lies (a tile renders the same pixels as the whole frame).
template <class Weight, class Combine>
void Spatial(const KernelRegion& region, const Weight& weight, float knee, float strength, Combine&& combine) {
    const KernelRegion r = Inside(region, region.source);
    const Shape shape(knee);
    const V4 keep = Broadcast(1.0f - strength);
    ForRows(r, [&](int y) {
        const float* s = SrcRow(r, y);
        float* d = DstRow(r, y);
        const int n = r.Width();
        const float fy = static_cast<float>(y);
        for (int i = 0; i < n; i += 8) {
            const float x = static_cast<float>(r.x0 + i);
            V4 w[2] = {weight.Weight(V4{x, x + 1.0f, x + 2.0f, x + 3.0f}, fy),
                       weight.Weight(V4{x + 4.0f, x + 5.0f, x + 6.0f, x + 7.0f}, fy)};
            shape(w[0], w[1]);
            const int m = std::min(8, n - i);
            for (int j = 0; j < m; ++j) {
                const V4 p = Load(s + 4 * (i + j));
                const V4 q = combine(p, Broadcast(w[j >> 2][j & 3]));
                Store(d + 4 * (i + j), q + (p - q) * keep);
            }
        }
    });
}

}  // namespace

float ShapeCurve(float w, float knee) {
    V4 a = Broadcast(w), b = Broadcast(w);
    const Shape shape(knee);
    shape(a, b);
    return a[0];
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
