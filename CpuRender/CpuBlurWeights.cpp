#include <algorithm>
#include <cmath>

#include "CpuRender/CpuWeights.h"
#include "platform/imaging/ParallelRows.h"

namespace CpuRender {
namespace {

inline float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// Constants of the shape curve, worked out once per call.
struct Shape {
    float k, q;
    explicit Shape(float knee) : k(std::min(std::max(knee, 0.001f), 0.999f)), q(std::fabs(k - 0.5f) * 5.0f + 2.5f) {}
    // Both halves are evaluated and cut at the knee, so there is no branch in the pixel loop.
    float operator()(float w) const {
        return std::min(k * std::pow(w / k, q), k) - k + std::max(1.0f + (k - 1.0f) * std::pow((w - 1.0f) / (k - 1.0f), q), k);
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
    float Weight(int x, int y) const {
        return Clamp01(1.0f - (dy * (static_cast<float>(y) - y0) + dx * aspect * (static_cast<float>(x) - x0)) * invLen);
    }
};

struct Radial {
    float cx, cy, invRadius, aspect, f;
    Radial(float x, float y, float radius, float a, float softness)
        : cx(x), cy(y), invRadius(1.0f / std::max(radius, 0.1f)), aspect(a) {
        softness = std::max(softness, 0.01f);
        f = softness < 1.0f ? 1.0f / softness : 1.0f;
    }
    float Weight(int x, int y) const {
        const float ddx = (static_cast<float>(x) - cx) * aspect, ddy = static_cast<float>(y) - cy;
        const float r = std::sqrt(ddx * ddx + ddy * ddy) * invRadius;
        return Clamp01((1.0f - Clamp01(r)) * f);
    }
};

// Every pixel: P' = combine(P, S(weight)), then P' + (P - P') (1 - strength).
template <class Weight, class Combine>
void Spatial(const KernelRegion& region, const Weight& weight, float knee, float strength, Combine&& combine) {
    if (!region.IsValid()) return;
    const Shape shape(knee);
    const float keep = 1.0f - strength;
    const int w = region.Width();
    Imaging::ParallelRows(region.y0, region.y1, [&](int yb, int ye) {
        for (int y = yb; y < ye; ++y) {
            const FloatPixelRGBA* s = region.Src(y);
            FloatPixelRGBA* d = region.Dst(y);
            for (int i = 0; i < w; ++i) {
                const float sw = shape(weight.Weight(region.x0 + i, y));
                const float p[4] = {s[i].r, s[i].g, s[i].b, s[i].a};
                float o[4];
                for (int c = 0; c < 4; ++c) {
                    const float q = combine(p[c], sw, c);
                    o[c] = q + (p[c] - q) * keep;
                }
                d[i] = {o[0], o[1], o[2], o[3]};
            }
        }
    });
}

}  // namespace

float ShapeCurve(float w, float knee) { return Shape(knee)(w); }

void GradMul(const KernelRegion& region, float x0, float y0, float x1, float y1, float aspect, float shape,
             float strength, const float gain[4]) {
    const float* g = gain;
    Spatial(region, Linear(x0, y0, x1, y1, aspect), shape, strength,
            [&](float p, float s, int c) { return p + (g[c] * p - p) * s; });
}

void Gradient(const KernelRegion& region, float x0, float y0, float x1, float y1, float aspect, float shape,
              float strength, const float colour[4]) {
    const float* k = colour;
    Spatial(region, Linear(x0, y0, x1, y1, aspect), shape, strength,
            [&](float p, float s, int c) { return (s * (k[c] - 1.0f) + 1.0f) * p; });
}

void SpotMul(const KernelRegion& region, float cx, float cy, float radius, float aspect, float softness, float shape,
             float strength, const float gain[4]) {
    const float* g = gain;
    Spatial(region, Radial(cx, cy, radius, aspect, softness), shape, strength,
            [&](float p, float s, int c) { return p + (g[c] * p - p) * s; });
}

void Vignette(const KernelRegion& region, float cx, float cy, float radius, float aspect, float softness, float shape,
              float strength, const float colour[4]) {
    const float* k = colour;
    Spatial(region, Radial(cx, cy, radius, aspect, softness), shape, strength,
            [&](float p, float s, int c) { return (s * (1.0f - k[c]) + k[c]) * p; });
}

void FilmGrain(const KernelRegion& region, const FloatBufferRGBA* grain, bool, const float amplitude[4], const float*,
               float shadowAmount, float shadowPoint, float highlightAmount, float highlightPoint) {
    if (!region.IsValid() || !grain || !grain->pixels) return;
    const float so = std::max(shadowPoint, 0.001f), hp = std::min(highlightPoint, 0.999f);
    const float shadowGain = shadowAmount / so, invHigh = 1.0f / (1.0f - hp);
    const float amp[4] = {amplitude[0], amplitude[1], amplitude[2], 1.0f};
    const int w = region.Width();
    Imaging::ParallelRows(region.y0, region.y1, [&](int yb, int ye) {
        for (int y = yb; y < ye; ++y) {
            const FloatPixelRGBA* s = region.Src(y);
            const FloatPixelRGBA* g = grain->Row(y) + region.x0;
            FloatPixelRGBA* d = region.Dst(y);
            for (int i = 0; i < w; ++i) {
                const float lum = 0.2126f * s[i].r + 0.7152f * s[i].g + 0.0722f * s[i].b;
                const float l = Clamp01(1.0f - (so - lum) * shadowGain);
                const float o = Clamp01(1.0f - (lum - hp) * invHigh);
                const float q = Clamp01(highlightAmount * o * o * o + (1.0f - highlightAmount));
                const float fade = l * l * q;
                const float e[4] = {s[i].r, s[i].g, s[i].b, s[i].a}, c[4] = {g[i].r, g[i].g, g[i].b, g[i].a};
                float r[4];
                for (int ch = 0; ch < 4; ++ch) r[ch] = e[ch] * std::exp2(c[ch] * amp[ch] * fade);
                d[i] = {r[0], r[1], r[2], r[3]};
            }
        }
    });
}

}  // namespace CpuRender
