/*
 * Per-pixel colour operations on float RGBA regions. Four corrections are only dispatched here, to
 * an AVX2 or an SSE4 vector body; the rest run pixel by pixel through CpuPixels::MapRows, which
 * hands over each row's source and destination. ThreeCC and ThreeSat share RangeWeights, which
 * splits a pixel's Rec. 709 luma into shadow, midtone and highlight weights, and both apply their
 * three range adjustments in that order, each to the result of the one before. HueRotation and Pop
 * go through HSL conversions, and Pop also reads an unblurred buffer and limits its change to
 * midtones with MidtoneWindow.
 */
#include "CpuRender/CpuColor.h"

#include <smmintrin.h>

#include <algorithm>
#include <cmath>

#include "CpuRender/CpuColorVector.h"
#include "CpuRender/HslColor.h"
#include "CpuRender/PixelLoop.h"
#include "platform/imaging/CpuFeatures.h"

// The AVX2 build of the vector bodies (CpuColorAvx2.cpp).
namespace CpuColorVector::avx2 {
void LiftGammaGain(const KernelRegion& region, bool additive, const LiftGammaGainParams& p);
void LiftGammaGain2(const KernelRegion& region, const LiftGammaGainParams& p);
void Crush(const KernelRegion& region, const float offset[4], float gamma);
void ThreeStrip(const KernelRegion& region, double contrast);
}  // namespace CpuColorVector::avx2

namespace {

// A NaN v gives floor, since the comparison is then false.
float AtLeast(float v, float floor) { return v > floor ? v : floor; }
// A NaN passes through unchanged: neither std::max nor std::min replaces it.
float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }
float Luma709(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

}  // namespace

// ---- Colour correction ----------------------------------------------------------------------------

void LiftGammaGain(const KernelRegion& region, bool additive, const LiftGammaGainParams& p) {
    // The body is chosen on every call from the processor's features; the three dispatchers below
    // choose the same way.
    if (Imaging::UseWideVectors()) CpuColorVector::avx2::LiftGammaGain(region, additive, p);
    else CpuColorVector::sse4::LiftGammaGain(region, additive, p);
}

void LiftGammaGain2(const KernelRegion& region, const LiftGammaGainParams& p) {
    if (Imaging::UseWideVectors()) CpuColorVector::avx2::LiftGammaGain2(region, p);
    else CpuColorVector::sse4::LiftGammaGain2(region, p);
}

void Crush(const KernelRegion& region, const float offset[4], float gamma) {
    if (Imaging::UseWideVectors()) CpuColorVector::avx2::Crush(region, offset, gamma);
    else CpuColorVector::sse4::Crush(region, offset, gamma);
}

void ThreeStrip(const KernelRegion& region, double contrast) {
    if (Imaging::UseWideVectors()) CpuColorVector::avx2::ThreeStrip(region, contrast);
    else CpuColorVector::sse4::ThreeStrip(region, contrast);
}

namespace {

// The three range weights of a luma Y, each clamped to 0..1.
struct RangeWeights {
    // Range centres, floored at 0.0001 so the divisions in At never divide by zero.
    float sh, mid, hi;
    explicit RangeWeights(const ToneRanges& r)
        : sh(AtLeast(r.shadow, 0.0001f)), mid(AtLeast(r.midtone, 0.0001f)), hi(AtLeast(r.highlight, 0.0001f)) {}
    // Example with sh 0.25, mid 0.5, hi 0.75: y 0.1 gives ws 0.6, wm 0.2, wh 0; y 0.75 gives ws 0,
    // wm (0.75 - 1) / (0.5 - 1) = 0.5, wh 0.
    void At(float y, float& ws, float& wm, float& wh) const {
        ws = Clamp01((sh - y) / sh);
        // The midtone weight is 1 at the centre itself (the upper branch gives (c - 1) / (c - 1)).
        if (y < mid) wm = y / mid;
        else wm = mid < 1.0f ? (y - 1.0f) / (mid - 1.0f) : 1.0f - y;
        wm = Clamp01(wm);
        // With hi at or above 1 the ramp's denominator would be zero or negative, so the distance
        // above hi is used as it is.
        wh = Clamp01(hi < 1.0f ? (y - hi) / (1.0f - hi) : y - hi);
    }
};

}  // namespace

// Each range weight moves the running value toward that value times the range's gain, all four
// lanes alike, so the alpha lane takes the gains' fourth entries too. Strength then blends back to
// the source: 1 keeps the graded result, 0 the source.
void ThreeCC(const KernelRegion& region, const ToneRanges& ranges, const float shadowGain[4], const float midtoneGain[4],
             const float highlightGain[4], float strength) {
    const RangeWeights rw(ranges);
    const __m128 gS = _mm_loadu_ps(shadowGain), gM = _mm_loadu_ps(midtoneGain), gH = _mm_loadu_ps(highlightGain);
    const __m128 keep = _mm_set1_ps(1.0f - strength);
    CpuPixels::MapRows(region, [&](int, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        for (int i = 0; i < width; ++i) {
            float ws, wm, wh;
            rw.At(Luma709(s[i].r, s[i].g, s[i].b), ws, wm, wh);
            const __m128 x = _mm_loadu_ps(&s[i].r);
            // l = x + (x gS - x) ws: ws 0 leaves x, ws 1 gives x gS; for example gS 2 and ws 0.5
            // give 1.5 x.
            __m128 l = _mm_add_ps(x, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(x, gS), x), _mm_set1_ps(ws)));
            l = _mm_add_ps(l, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(gM, l), l), _mm_set1_ps(wm)));
            l = _mm_add_ps(l, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(gH, l), l), _mm_set1_ps(wh)));
            // d = l + (x - l)(1 - strength), so strength 0.25 keeps three quarters of the source's
            // distance from l.
            _mm_storeu_ps(&d[i].r, _mm_add_ps(l, _mm_mul_ps(_mm_sub_ps(x, l), keep)));
        }
    });
}

namespace {

// W' = sum over i of W_i row i, row i holding input i's weights in the four outputs.
struct Matrix4 {
    // Row i holds input lane i's contributions to the four outputs.
    __m128 row[4];
    explicit Matrix4(const double m[16]) {
        for (int i = 0; i < 4; ++i)
            row[i] = _mm_setr_ps(static_cast<float>(m[4 * i]), static_cast<float>(m[4 * i + 1]), static_cast<float>(m[4 * i + 2]),
                                 static_cast<float>(m[4 * i + 3]));
    }
    // Broadcasts each lane of w and sums row[i] times w_i; an identity matrix returns w. The
    // aligned store is how the lanes are read out one by one.
    __m128 Apply(__m128 w) const {
        alignas(16) float v[4];
        _mm_store_ps(v, w);
        __m128 r = _mm_mul_ps(row[0], _mm_set1_ps(v[0]));
        r = _mm_add_ps(r, _mm_mul_ps(row[1], _mm_set1_ps(v[1])));
        r = _mm_add_ps(r, _mm_mul_ps(row[2], _mm_set1_ps(v[2])));
        return _mm_add_ps(r, _mm_mul_ps(row[3], _mm_set1_ps(v[3])));
    }
};

}  // namespace

void ThreeSat(const KernelRegion& region, const ToneRanges& ranges, const double shadowMatrix[16], const double midtoneMatrix[16],
              const double highlightMatrix[16]) {
    const RangeWeights rw(ranges);
    const Matrix4 ms(shadowMatrix), mm(midtoneMatrix), mh(highlightMatrix);
    CpuPixels::MapRows(region, [&](int, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        for (int i = 0; i < width; ++i) {
            float ws, wm, wh;
            rw.At(Luma709(s[i].r, s[i].g, s[i].b), ws, wm, wh);
            // The fourth lane starts at 1, so row 3 adds a constant to each output. The store
            // writes all four lanes, so the destination's alpha is the fourth output, not the
            // source's alpha.
            __m128 w = _mm_setr_ps(s[i].r, s[i].g, s[i].b, 1.0f);
            w = _mm_add_ps(w, _mm_mul_ps(_mm_sub_ps(ms.Apply(w), w), _mm_set1_ps(ws)));
            w = _mm_add_ps(w, _mm_mul_ps(_mm_sub_ps(mm.Apply(w), w), _mm_set1_ps(wm)));
            w = _mm_add_ps(w, _mm_mul_ps(_mm_sub_ps(mh.Apply(w), w), _mm_set1_ps(wh)));
            // Negative lanes become 0; a NaN lane does too, since maxps returns its second operand
            // when either is NaN.
            _mm_storeu_ps(&d[i].r, _mm_max_ps(w, _mm_setzero_ps()));
        }
    });
}

namespace {

// Into 0..1 as repeated steps of one would put it (1 itself stays 1), in one step: a huge or infinite
// shift must not spin.
float WrapHue(float h) {
    // Examples: -0.25 gives 0.75, 2.5 gives 2.5 - ceil(1.5) = 0.5, and 2 gives 2 - ceil(1) = 1, so
    // whole numbers above 1 land on 1, not 0.
    if (h < 0.0f) return h - std::floor(h);
    if (h > 1.0f) return h - std::ceil(h - 1.0f);
    return h;
}

}  // namespace

void HueRotation(const KernelRegion& region, float shift) {
    CpuPixels::MapRows(region, [shift](int, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        for (int i = 0; i < width; ++i) {
            const float r = s[i].r, g = s[i].g, b = s[i].b;
            CpuHsl::Hsl c = CpuHsl::RgbToHsl(r, g, b);
            c.h = WrapHue(c.h + shift);
            const float mx = std::max(std::max(r, g), b), mn = std::min(std::min(r, g), b);
            float o[3];
            // Lightness exactly 1 with colour (values above 1) has no finite saturation; its levels are
            // still the pixel's own maximum and minimum.
            if (c.s == 0.0f && mn != mx && mx != 0.0f && c.l != 0.0f) CpuHsl::HueToRgb(c.h, mn, mx, o[0], o[1], o[2]);
            else CpuHsl::HslToRgb(c, o[0], o[1], o[2]);
            d[i].r = o[0];
            d[i].g = o[1];
            d[i].b = o[2];
        }
    });
}

// keep = 1 - strength scales red and alpha outright. Green and blue blend from 4 g^2 balance and 4
// b^2 (1 - balance) back toward the source: with g 0.5 and balance 0.5, pg is 0.5, so green stays
// 0.5 at any strength.
void Polarizer(const KernelRegion& region, float balance, float strength) {
    const float keep = 1.0f - strength;
    CpuPixels::MapRows(region, [=](int, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        for (int i = 0; i < width; ++i) {
            const FloatPixelRGBA x = s[i];
            const float pg = 4.0f * x.g * x.g * balance, pb = 4.0f * x.b * x.b * (1.0f - balance);
            d[i] = FloatPixelRGBA{x.r * keep, pg + (x.g - pg) * keep, pb + (x.b - pb) * keep, x.a * keep};
        }
    });
}

void RGBToLightness(const KernelRegion& region) {
    CpuPixels::MapRows(region, [](int, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        for (int i = 0; i < width; ++i) {
            // HSL lightness, the mean of the smallest and largest channel: (0.2, 0.6, 0.4) gives
            // 0.4. Alpha is not written.
            const float l = (std::min(std::min(s[i].r, s[i].g), s[i].b) + std::max(std::max(s[i].r, s[i].g), s[i].b)) * 0.5f;
            d[i].r = d[i].g = d[i].b = l;
        }
    });
}

namespace {

// The midtone window: 0 at and below 0.05 and at and above 0.95, full from 0.45 to 0.55.
float MidtoneWindow(float v) { return Clamp01((v - 0.05f) * 2.5000002f) * Clamp01((v - 0.95f) * -2.5000002f); }

}  // namespace

// q is the region's source rows, read as the blurred picture, and o is the matching row of
// unblurred, offset to the region's first column. A negative amount smooths toward the blur where
// the two differ little. A positive one pushes lightness away from the blur.
void Pop(const KernelRegion& region, const FloatBufferRGBA& unblurred, double amount) {
    const bool smooth = amount < 0.0;
    const float c = smooth ? static_cast<float>(std::sqrt(-amount) * 0.95) : 0.0f;
    const float push = static_cast<float>(0.75 * amount);
    CpuPixels::MapRows(region, [&](int y, const FloatPixelRGBA* q, FloatPixelRGBA* d, int width) {
        const FloatPixelRGBA* o = unblurred.Row(y) + region.x0;
        for (int i = 0; i < width; ++i) {
            const FloatPixelRGBA src = o[i], blur = q[i];
            FloatPixelRGBA t;
            float window;
            if (smooth) {
                const double diff = (0.3 * std::fabs(src.r - blur.r) + 0.59 * std::fabs(src.g - blur.g) + 0.11 * std::fabs(src.b - blur.b)) * 4.0;
                // With amount -1, c is 0.95, and a weighted difference of 0.1 (times 4 gives 0.4)
                // yields m = 0.6 x 0.95 = 0.57; differences of 0.25 or more give m 0.
                const float m = std::max((1.0f - std::min(static_cast<float>(diff), 1.0f)) * c, 0.0f);
                t = FloatPixelRGBA{src.r + (blur.r - src.r) * m, src.g + (blur.g - src.g) * m, src.b + (blur.b - src.b) * m,
                                   src.a + (blur.a - src.a) * m};
                window = MidtoneWindow(Luma709(src.r, src.g, src.b));
            } else {
                CpuHsl::Hsl hsl = CpuHsl::RgbToHsl(src.r, src.g, src.b);
                const float l = (std::min(std::min(src.r, src.g), src.b) + std::max(std::max(src.r, src.g), src.b)) * 0.5f;
                // With amount 1, push is 0.75: l 0.5 against a blurred red of 0.4 becomes 0.5 +
                // 0.1 x 0.75 = 0.575, clamped to 0..1.
                hsl.l = Clamp01(l + (l - blur.r) * push);
                t.a = blur.a;
                CpuHsl::HslToRgb(hsl, t.r, t.g, t.b);
                window = MidtoneWindow(l);
            }
            // The window is 0 at and beyond 0.05 and 0.95, so pixels that dark or that bright come
            // out as the unblurred source.
            d[i] = FloatPixelRGBA{src.r + (t.r - src.r) * window, src.g + (t.g - src.g) * window, src.b + (t.b - src.b) * window,
                                  src.a + (t.a - src.a) * window};
        }
    });
}

// ---- Keys and mattes ------------------------------------------------------------------------------
