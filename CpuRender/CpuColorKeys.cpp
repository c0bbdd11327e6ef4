/*
 * Key, matte and colour-range kernels, all run through ForEachPixel, which splits the region's
 * rows across threads and passes each op the source pixel, the destination pixel and their image
 * coordinates. Most kernels derive one matte value per pixel, from luma or from hue, saturation
 * and lightness, and write it to all four channels. The others adjust colour through per-hue
 * tables, mix two images by a matte already held in the destination, or tint skin tones that lie
 * on a grid. Shared helpers clamp to 0..1, compute Rec. 709 luma and shape trapezoid range
 * weights.
 */
#include <algorithm>
#include <cmath>

#include "CpuRender/CpuKeys.h"
#include "CpuRender/HslColor.h"
#include "platform/imaging/ParallelRows.h"

namespace CpuRender {
namespace {

inline float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
inline float Luma(const FloatPixelRGBA& p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; }

using CpuHsl::Hsl;
using CpuHsl::RgbToHsl;

// Runs op(src, dst, x, y) over every pixel of the region, rows split across threads.
template <class PixelOp>
void ForEachPixel(const KernelRegion& region, PixelOp&& op) {
    // An invalid region returns without writing anything.
    if (!region.IsValid()) return;
    const int w = region.Width();
    Imaging::ParallelRows(region.y0, region.y1, [&](int yb, int ye) {
        for (int y = yb; y < ye; ++y) {
            const FloatPixelRGBA* s = region.Src(y);
            FloatPixelRGBA* d = region.Dst(y);
            // s and d are indexed from the region's left edge, while the op is given the image
            // column region.x0 + i.
            for (int i = 0; i < w; ++i) op(s[i], d[i], region.x0 + i, y);
        }
    }, w);
}

// Alpha is filled too, so a matte is opaque wherever the key is 1.
inline void Fill(FloatPixelRGBA& d, float v) { d = {v, v, v, v}; }

// A trapezoid weight over p0..p3: it rises from p0 to p1, holds 1 up to p2 and falls to 0 at p3,
// using reciprocals computed once.
struct RangeGains {
    KeyRange r;
    float rise, fall;
    explicit RangeGains(const KeyRange& range) : r(range) {
        rise = range.p1 >= range.p0 + 0.001f ? 1.0f / (range.p1 - range.p0) : 0.0f;
        fall = range.p3 >= range.p2 + 0.001f ? 1.0f / (range.p3 - range.p2) : 0.0f;
    }
    // A range narrower than 0.001 on a side cuts hard there instead of dividing by almost nothing.
    float Weight(float c) const {
        // With p0 = 0.2, p1 = 0.3, p2 = 0.6 and p3 = 0.8, rise is 10 and fall is 5, so c = 0.25
        // gives 0.5 and c = 0.7 gives 0.1 x 5 = 0.5.
        if (c < r.p2) return rise == 0.0f ? (c < r.p0 ? 0.0f : 1.0f) : Clamp01((c - r.p0) * rise);
        return fall == 0.0f ? (c > r.p3 ? 0.0f : 1.0f) : Clamp01((r.p3 - c) * fall);
    }
};

}  // namespace

// The unnamed int and bool are ignored. A zero weight in any one range zeroes the matte.
void Keyer(const KernelRegion& region, float hueOffset, const KeyRange& hue, const KeyRange& saturation,
           const KeyRange& lightness, int, bool) {
    const RangeGains gh(hue), gs(saturation), gl(lightness);
    ForEachPixel(region, [&](const FloatPixelRGBA& s, FloatPixelRGBA& d, int, int) {
        const Hsl c = RgbToHsl(s.r, s.g, s.b);
        float h = c.h + hueOffset;
        // A single wrap brings h back into 0..1 only when hueOffset lies within -1..1.
        if (h < 0.0f) h += 1.0f;
        else if (h > 1.0f) h -= 1.0f;
        Fill(d, gh.Weight(h) * gs.Weight(c.s) * gl.Weight(c.l));
    });
}

void KeyClip(const KernelRegion& region, float low, float high) {
    // With low 0.2 and high 0.6 the gain is 2.5, so 0.4 maps to 0.5. A span below 0.01 counts as
    // 0.01.
    const float gain = 1.0f / std::max(high - low, 0.01f);
    ForEachPixel(region, [&](const FloatPixelRGBA& s, FloatPixelRGBA& d, int, int) {
        d = {Clamp01((s.r - low) * gain), Clamp01((s.g - low) * gain), Clamp01((s.b - low) * gain),
             Clamp01((s.a - low) * gain)};
    });
}

// table holds three layers of kHslHueSteps entries (hue, saturation delta, lightness delta), read
// at the pixel's hue bucket. The band arrays only switch stages on, and a null table switches all
// of them off.
void RangedHSL(const KernelRegion& region, float hueOffset, const double hueBands[8], const double saturationBands[8],
               const double lightnessBands[8], const float* table, float gamma) {
    bool hueStage = hueOffset != 0.0f, satStage = false, lumStage = false;
    for (int k = 0; k < 8; ++k) {
        hueStage = hueStage || hueBands[k] != 0.0;
        satStage = satStage || saturationBands[k] != 0.0;
        lumStage = lumStage || lightnessBands[k] != 0.0;
    }
    if (!table) hueStage = satStage = lumStage = false;
    const bool powered = gamma != 1.0f;
    const float invGamma = 1.0f / gamma;
    auto layer = [table](int l, int i) { return table[static_cast<size_t>(l) * kHslHueSteps + static_cast<size_t>(i)]; };
    // A channel below 0 has no real power; it is taken as 0 there, which the final clamp would give anyway.
    auto powPos = [](float v, float p) { return v > 0.0f ? std::pow(v, p) : 0.0f; };
    ForEachPixel(region, [&](const FloatPixelRGBA& x, FloatPixelRGBA& d, int, int) {
        // Channels above 1 are scaled down by the largest one so that RgbToHsl sees 0..1. For
        // example, (2, 1, 0.5) becomes (1, 0.5, 0.25) with w = 2, which restores the scale after
        // the hue stage.
        const float w = std::max(std::max(std::max(x.r, x.g), x.b), 1.0f);
        const float inv = 1.0f / w;
        const Hsl c = RgbToHsl(x.r * inv, x.g * inv, x.b * inv);
        // Compared before the conversion: a non-finite pixel gives a NaN hue, which no int holds.
        const float steps = c.h * kHslHueSteps;
        // A hue of exactly 1 gives steps == kHslHueSteps and takes the last bucket. A negative or
        // NaN hue takes bucket 0.
        const int i = steps >= 0.0f && steps < kHslHueSteps ? static_cast<int>(steps) : steps >= kHslHueSteps ? kHslHueSteps - 1 : 0;
        float e[4] = {x.r, x.g, x.b, x.a};
        if (hueStage) {
            // The new hue is the table entry plus hueOffset and replaces the pixel's hue rather
            // than adding to it.
            float h = hueOffset + layer(0, i);
            while (h < 0.0f) h += 1.0f;
            while (h > 1.0f) h -= 1.0f;
            CpuHsl::HslToRgb(Hsl{h, c.s, c.l}, e[0], e[1], e[2]);
            // Alpha becomes 0 whenever the hue stage runs.
            e[0] *= w, e[1] *= w, e[2] *= w, e[3] = 0.0f;
        }
        // The saturation and lightness stages work on v^gamma, which the final loop undoes with
        // 1/gamma.
        if (powered)
            for (float& v : e) v = powPos(v, gamma);
        const float y = 0.2126f * e[0] + 0.7152f * e[1] + 0.0722f * e[2];
        if (satStage) {
            // A saturation delta of -1 or less floors the factor at 0 and turns every entry, alpha
            // included, into y.
            const float k = std::max(layer(1, i) + 1.0f, 0.0f);
            for (float& v : e) v = y + (v - y) * k;
        }
        if (lumStage) {
            const float q = powered ? powPos(y, invGamma) : y;
            // m is 0 when the source pixel lies within 0.04 r0 of grey q and 1 beyond 0.12 r0.
            // With q = 0 (so r0 = 1), a distance of 0.08 gives (0.08 - 0.04) / 0.08 = 0.5. The
            // squared test skips the root for far pixels.
            const double r0 = q * 0.5 + 1.0;
            const float d2 = (x.r - q) * (x.r - q) + (x.g - q) * (x.g - q) + (x.b - q) * (x.b - q);
            const double outer = 0.12 * r0;
            float m = 1.0f;
            if (d2 < outer * outer)
                m = static_cast<float>(std::clamp((std::sqrt(static_cast<double>(d2)) - 0.04 * r0) / (0.08 * r0), 0.0, 1.0));
            const float k = m * layer(2, i) + 1.0f;
            for (float& v : e) v *= k;
        }
        // The clamp to 0 runs before the inverse power, so negatives from the saturation stage end
        // at 0.
        for (float& v : e) {
            v = std::max(v, 0.0f);
            if (powered) v = powPos(v, invGamma);
        }
        d = {e[0], e[1], e[2], e[3]};
    });
}

void HighlightThreshold(const KernelRegion& region, float threshold) {
    // With t = 0.5, a luma of 0.75 gives 0.5, and the matte reaches 1 at a luma of 2t.
    const float t = std::max(threshold, 0.0001f), inv = 1.0f / t;
    ForEachPixel(region, [&](const FloatPixelRGBA& s, FloatPixelRGBA& d, int, int) { Fill(d, Clamp01((Luma(s) - t) * inv)); });
}

void MidtoneThreshold(const KernelRegion& region, float threshold) {
    const float t = std::max(threshold, 0.0001f);
    ForEachPixel(region, [&](const FloatPixelRGBA& s, FloatPixelRGBA& d, int, int) {
        const float y = Luma(s);
        float m;
        // The matte rises to 1 at t and falls back to 0 at a luma of 1. For example, t = 0.5 and y
        // = 0.75 give -0.25 / -0.5 = 0.5. When t >= 1, the last branch only sees y > 1 and clamps
        // to 0.
        if (y <= t) m = y / t;
        else if (t < 1.0f) m = (y - 1.0f) / (t - 1.0f);
        else m = 1.0f - y;
        Fill(d, Clamp01(m));
    });
}

void ShadowThreshold(const KernelRegion& region, float threshold) {
    // The matte is 1 at luma 0 and 0 from t on. For example, t = 0.25 and luma 0.125 give 0.5.
    const float t = std::max(threshold, 0.0001f), inv = 1.0f / t;
    ForEachPixel(region, [&](const FloatPixelRGBA& s, FloatPixelRGBA& d, int, int) { Fill(d, Clamp01((t - Luma(s)) * inv)); });
}

// The matte inputs are read from the destination's current red (key), green (e) and alpha (mask),
// then overwritten. outside is indexed by image coordinates. keyMode 1 and modes above 5 leave h
// unchanged.
void PowerKey(const KernelRegion& region, const FloatBufferRGBA* outside, int keyMode, int maskMode, bool invert) {
    if (!outside || !outside->pixels) return;
    ForEachPixel(region, [&](const FloatPixelRGBA& in, FloatPixelRGBA& d, int x, int y) {
        const FloatPixelRGBA& out = outside->Row(y)[x];
        float h = invert ? 1.0f - d.r : d.r;
        const float e = d.g;
        float m = d.a;
        // Screens e into the mask: 1 - (1 - m)(1 - e).
        if (maskMode == 3 && keyMode <= 5) m = 1.0f - (1.0f - m) * (1.0f - e);
        switch (keyMode) {
            case 0: h = h * m; break;
            case 2: h = m; break;
            case 3: h = h * (1.0f - m); break;
            case 4: h = m * (1.0f - h); break;
            case 5: h = 1.0f - (1.0f - h) * (1.0f - m); break;
            default: break;
        }
        if (maskMode == 1) h = 1.0f - (1.0f - e) * (1.0f - h);
        else if (maskMode == 2) h = h * e;
        const float k = Clamp01(h);
        // k = 1 gives the region's source and k = 0 gives outside. For example, k = 0.25 moves a
        // quarter of the way from out to in.
        d = {out.r + (in.r - out.r) * k, out.g + (in.g - out.g) * k, out.b + (in.b - out.b) * k, out.a + (in.a - out.a) * k};
    });
}

namespace {

// How much of pixel v a grid line of period p and width t covers; a line starting or ending inside
// a pixel covers it by the fraction it overlaps.
double GridCoverage(double v, double p, double t) {
    const double j = std::floor(v / p);
    const double g0 = j * p, h0 = std::floor(g0), w0 = std::floor(g0 + t);
    if (h0 <= v && v <= w0) {
        if (v == h0) return 1.0 - g0 + h0;
        if (v == w0) return g0 + t - w0;
        return 1.0;
    }
    const double c1 = (j + 1.0) * p, m1 = std::floor(c1), u1 = std::floor(c1 + t);
    if (v < m1 || v > u1) return 0.0;
    if (v == m1) return 1.0 - c1 + m1;
    if (v == u1) return c1 + t - u1;
    return 1.0;
}

}  // namespace

void SkinOverlay(const KernelRegion& region, int workingWidth, int, double rowScale, int originX, int originY) {
    const double w = workingWidth;
    const double colP = w / 64.0, colT = w / 500.0, rowP = rowScale * w / 64.0, rowT = rowScale * w / 500.0;
    // A grid without a period has no lines on that axis.
    const bool cols = colP > 0.0, rows = rowP > 0.0;
    ForEachPixel(region, [&](const FloatPixelRGBA& s, FloatPixelRGBA& d, int x, int y) {
        // The origin offsets place the grid in working-image coordinates.
        const double px = static_cast<double>(x) + originX, py = static_cast<double>(y) + originY;
        const double cx = cols ? GridCoverage(px, colP, colT) : 0.0, cy = rows ? GridCoverage(py, rowP, rowT) : 0.0;
        const float grid = static_cast<float>(std::max(cx, cy));
        float k = 0.0f;
        if (grid != 0.0f) {
            const Hsl c = RgbToHsl(s.r, s.g, s.b);
            // The hue weight falls to 0 at 0.015 either side of 0.068. Lightness ramps up to full
            // at 0.15 and down to 0 at 1.0. Hue 0.068 at lightness 0.5 gives a weight of 1.
            const float skin = std::max(1.0f - std::fabs(c.h - 0.068f) * 66.66667f, 0.0f) * std::min(6.6666665f * c.l, 1.0f) *
                               Clamp01(1.0f - (c.l - 0.85f) * 6.666668f);
            // At most half the way, even on a full line.
            k = grid * 0.5f * skin;
        }
        if (k > 0.0f)
            d = {s.r + (1.0f - s.r) * k, s.g + (0.40784314f - s.g) * k, s.b + (0.0f - s.b) * k, s.a + (1.0f - s.a) * k};
        else
            d = s;
    });
}

}  // namespace CpuRender
