/*
 * Builds each mask's weight as a function of pixel position and hands it, with the mode, to
 * ApplyMask. ApplyMask turns the runtime mode into one MaskLoop instantiation, so the per-pixel
 * branches are resolved at compile time. MaskLoop walks the region's rows through
 * CpuPixels::MapRows. Rectangle and ellipse first reduce their shape with BuildShapeTransform,
 * then measure how far each pixel lies past the inner outline and feed that through MaskFalloff.
 * Every public routine checks the mode's range before anything is read or written.
 */
#include "CpuRender/CpuMask.h"

#include <smmintrin.h>

#include <algorithm>
#include <cmath>

#include "CpuRender/PixelLoop.h"

namespace {

double Clamp01(double v) { return std::min(std::max(v, 0.0), 1.0); }

// The mode applied to one row, the weights from weight(x, y) in double, converted to float first.
template <int Mode, class Weight>
void MaskLoop(const KernelRegion& region, const FloatBufferRGBA* other, const Weight& weight, const MaskTint& tint, float amount) {
    const __m128 tintColour = _mm_setr_ps(tint.red, tint.green, tint.blue, 0.0f);
    const __m128 tintAmount = _mm_set1_ps(amount), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    CpuPixels::MapRows(region, [&](int y, const FloatPixelRGBA* s, FloatPixelRGBA* d, int width) {
        // Without another image the source row is used, so kMixOther and kMixOtherInverse then
        // give d = s.
        const FloatPixelRGBA* o = other ? other->Row(y) + region.x0 : s;
        for (int i = 0; i < width; ++i) {
            // The weight is asked for in whole-image coordinates (x0 + i, y), not region-relative
            // ones. It is evaluated in double and rounded to float once per pixel.
            const float w = static_cast<float>(weight(region.x0 + i, y));
            // The single-channel modes never read the source; the destination's other three
            // channels keep whatever they held before the call.
            if constexpr (Mode == MaskMode::kAlphaSet) {
                d[i].a = w;
            } else if constexpr (Mode == MaskMode::kAlphaMax) {
                d[i].a = std::max(d[i].a, w);
            } else if constexpr (Mode == MaskMode::kAlphaMin) {
                d[i].a = std::min(d[i].a, w);
            } else if constexpr (Mode == MaskMode::kRedSet) {
                d[i].r = w;
            } else if constexpr (Mode == MaskMode::kGreenSet) {
                d[i].g = w;
            } else if constexpr (Mode == MaskMode::kBlueSet) {
                d[i].b = w;
            } else {
                const __m128 W = _mm_set1_ps(w);
                const __m128 S = _mm_loadu_ps(&s[i].r);
                __m128 r;
                if constexpr (Mode == MaskMode::kScale) {
                    r = _mm_mul_ps(W, S);
                } else if constexpr (Mode == MaskMode::kScaleInverse) {
                    r = _mm_mul_ps(_mm_sub_ps(one, W), S);
                } else if constexpr (Mode == MaskMode::kMixOther) {
                    r = _mm_add_ps(S, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&o[i].r), S), W));
                } else if constexpr (Mode == MaskMode::kMixOtherInverse) {
                    r = _mm_add_ps(S, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&o[i].r), S), _mm_sub_ps(one, W)));
                } else if constexpr (Mode == MaskMode::kWeight) {
                    r = W;
                } else if constexpr (Mode == MaskMode::kWeightInverse) {
                    r = _mm_sub_ps(one, W);
                } else {
                    // The source is clamped before tinting, so out-of-range values still tint
                    // visibly. Example: red 1.5 with amount 0.5 and tint red 0.65 gives c = 1 and
                    // T = 1 + (0.65 - 1) 0.5 = 0.825. The tint's alpha is 0, so amount 1 drives
                    // T's alpha to 0.
                    const __m128 c = _mm_min_ps(_mm_max_ps(S, zero), one);
                    const __m128 T = _mm_add_ps(c, _mm_mul_ps(_mm_sub_ps(tintColour, c), tintAmount));
                    // Inside: weight 1 gives T and weight 0 keeps s. Outside swaps the two ends.
                    if constexpr (Mode == MaskMode::kRedTintInside) r = _mm_add_ps(S, _mm_mul_ps(_mm_sub_ps(T, S), W));
                    else r = _mm_add_ps(T, _mm_mul_ps(_mm_sub_ps(S, T), W));
                }
                _mm_storeu_ps(&d[i].r, r);
            }
        }
    });
}

// One loop per mode; the blue overlays run the red ones' loops with the blue colour.
template <class Weight>
void ApplyMask(const KernelRegion& region, const FloatBufferRGBA* other, int32_t mode, float amount, const Weight& weight) {
    using namespace MaskMode;
    const MaskTint& red = kRedMaskTint;
    const MaskTint& blue = kBlueMaskTint;
    // Each value 1..16 has its own case; anything else reaches default and writes nothing.
    switch (mode) {
        case kScale: return MaskLoop<kScale>(region, other, weight, red, amount);
        case kScaleInverse: return MaskLoop<kScaleInverse>(region, other, weight, red, amount);
        case kMixOther: return MaskLoop<kMixOther>(region, other, weight, red, amount);
        case kMixOtherInverse: return MaskLoop<kMixOtherInverse>(region, other, weight, red, amount);
        case kWeight: return MaskLoop<kWeight>(region, other, weight, red, amount);
        case kWeightInverse: return MaskLoop<kWeightInverse>(region, other, weight, red, amount);
        case kRedTintInside: return MaskLoop<kRedTintInside>(region, other, weight, red, amount);
        case kRedTintOutside: return MaskLoop<kRedTintOutside>(region, other, weight, red, amount);
        case kAlphaSet: return MaskLoop<kAlphaSet>(region, other, weight, red, amount);
        case kAlphaMax: return MaskLoop<kAlphaMax>(region, other, weight, red, amount);
        case kAlphaMin: return MaskLoop<kAlphaMin>(region, other, weight, red, amount);
        case kBlueTintInside: return MaskLoop<kRedTintInside>(region, other, weight, blue, amount);
        case kBlueTintOutside: return MaskLoop<kRedTintOutside>(region, other, weight, blue, amount);
        case kRedSet: return MaskLoop<kRedSet>(region, other, weight, red, amount);
        case kGreenSet: return MaskLoop<kGreenSet>(region, other, weight, red, amount);
        case kBlueSet: return MaskLoop<kBlueSet>(region, other, weight, red, amount);
        default: return;
    }
}

// Mode 0 and negative modes are rejected, as well as modes above `last`.
bool InRange(int32_t mode, int32_t last) { return mode >= 1 && mode <= last; }

}  // namespace

// S(0) = 1, so a pixel with no overshoot keeps full weight. Example: S(0.25) = 0.75^0.5 ≈ 0.866.
double MaskFalloff(double t) { return std::pow(1.0 - t, 2.0 * t); }

ShapeMaskParams BuildShapeTransform(const MaskShape& s) {
    ShapeMaskParams p{};
    const double a = s.aspect;
    p.cx = (s.p1x + s.p2x) * 0.5;
    p.cy = (s.p1y + s.p2y) * 0.5;
    p.aspect = a;
    // The axis angle from the vertical: atan2 gives 0 for coincident points, so the axis is vertical.
    const double dx = (s.p1x - p.cx) * a, dy = s.p1y - p.cy;
    const double theta = std::atan2(dx, dy);
    p.cosT = std::cos(theta);
    p.sinT = std::sin(theta);
    // Both half sizes are floored at 2 pixels, so coincident points or a zero width still give a
    // small shape, not a division by zero.
    const double w0 = std::max(2.0, s.halfWidth * a);
    const double l0 = std::max(2.0, std::sqrt(dx * dx + dy * dy));
    // Worked example: half width 100, half length 50, feather size 0.1 gives band = 4 x 0.1 x 50 =
    // 20. Direction 1 gives shift 0, su = 1/120 and hu ≈ 0.833. Direction -1 gives shift -20, w =
    // 80, su = 1/100 and hu = 0.8. In every case the band's outer edge maps to 1.
    const double band = std::max(1.0, 4.0 * s.featherSize * std::min(w0, l0));
    const double shift = (0.5 * s.featherDirection - 0.5) * band;
    const double w = w0 + shift, l = l0 + shift;
    p.su = 1.0 / std::max(1.0, band + w);
    p.sv = 1.0 / std::max(1.0, band + l);
    // Clamping below 1 keeps ku and kv finite.
    p.hu = std::clamp(std::max(0.0, w) * p.su, 0.001, 0.999);
    p.hv = std::clamp(std::max(0.0, l) * p.sv, 0.001, 0.999);
    p.ku = 1.0 / (1.0 - p.hu);
    p.kv = 1.0 / (1.0 - p.hv);
    p.invert = s.invert;
    return p;
}

void RectangleMask(const KernelRegion& region, const FloatBufferRGBA* other, const MaskShape& shape, int32_t mode, float tintAmount) {
    if (!InRange(mode, MaskMode::kLastShapeMode)) return;
    const ShapeMaskParams p = BuildShapeTransform(shape);
    ApplyMask(region, other, mode, tintAmount, [&p](int x, int y) {
        double u, v;
        p.Map(x, y, u, v);
        // The overshoot beyond the inner outline as a fraction of the band; corners round off.
        const double du = std::max(std::fabs(u) - p.hu, 0.0) * p.ku;
        const double dv = std::max(std::fabs(v) - p.hv, 0.0) * p.kv;
        // Inside the inner outline du = dv = 0, so d = 0 and the weight is 1. At or beyond the
        // band's outer edge d clamps to 1 and the weight is 0. Invert swaps these ends.
        const double d = Clamp01(std::sqrt(du * du + dv * dv));
        return MaskFalloff(p.invert ? 1.0 - d : d);
    });
}

void EllipseMask(const KernelRegion& region, const FloatBufferRGBA* other, const MaskShape& shape, int32_t mode, float tintAmount) {
    if (!InRange(mode, MaskMode::kLastShapeMode)) return;
    const ShapeMaskParams p = BuildShapeTransform(shape);
    ApplyMask(region, other, mode, tintAmount, [&p](int x, int y) {
        double u, v;
        p.Map(x, y, u, v);
        const double r = std::sqrt(u * u + v * v);
        double h;
        // The threshold follows the longer normalised axis. Negative positions clamp to 0 and keep
        // the smaller half size; the threshold grows quadratically towards the end of that axis.
        if (p.hu >= p.hv) {
            const double c = Clamp01(u);
            h = p.hv + (p.hu - p.hv) * c * c;
        } else {
            const double c = Clamp01(v);
            h = p.hu + (p.hv - p.hu) * c * c;
        }
        // The leftover distance is divided by the band's width at this threshold. Example: h = 0.6
        // and r = 0.8 give d = 0.2 / 0.4 = 0.5, so the weight is S(0.5) = 0.5.
        const double d = Clamp01(std::max(r - h, 0.0) / (1.0 - std::min(h, 0.999)));
        return MaskFalloff(p.invert ? 1.0 - d : d);
    });
}

void EdgeMask(const KernelRegion& region, const FloatBufferRGBA* other, const MaskRing& ring, int32_t mode, float tintAmount) {
    if (!InRange(mode, MaskMode::kLastRampMode)) return;
    // Example: inner 10 and outer 30 give k = 1/20. A pixel 20 away gives t = 0.5 and weight 1 -
    // S(0.5) = 0.5. The weight is 0 inside the inner radius and 1 beyond the outer one.
    const double ri = std::max(ring.inner, 0.1);
    const double ro = std::max(ring.outer, ri + 0.01);
    const double k = 1.0 / (ro - ri);
    ApplyMask(region, other, mode, tintAmount, [&](int x, int y) {
        const double dx = (x - ring.centreX) * ring.aspect, dy = y - ring.centreY;
        return 1.0 - MaskFalloff(Clamp01((std::sqrt(dx * dx + dy * dy) - ri) * k));
    });
}

namespace {

// A linear ramp: 0 at its start, 1 one ramp length further along its direction.
struct Ramp {
    double x0, y0, dirX, dirY, scale;
    // The direction is unit length and scale is 1 / length, so At is the projection measured in
    // ramp lengths. Example: A = (0, 0), A2 = (100, 0), aspect 1; pixel x = 50 gives 0.5.
    Ramp(double ax, double ay, double bx, double by, double aspect) : x0(ax), y0(ay) {
        const double u = (bx - ax) * aspect, v = by - ay;
        const double l = std::sqrt(u * u + v * v);
        // Coincident points give a zero direction, so At is 0 everywhere.
        dirX = l != 0.0 ? u / l : 0.0;
        dirY = l != 0.0 ? v / l : 0.0;
        scale = l != 0.0 ? 1.0 / l : 1.0;
    }
    double At(double x, double y, double aspect) const { return ((x - x0) * aspect * dirX + (y - y0) * dirY) * scale; }
};

}  // namespace

void TiltMask(const KernelRegion& region, const FloatBufferRGBA* other, const MaskRamps& ramps, int32_t mode, float tintAmount) {
    if (!InRange(mode, MaskMode::kLastRampMode)) return;
    const Ramp first(ramps.ax, ramps.ay, ramps.a2x, ramps.a2y, ramps.aspect);
    const Ramp second(ramps.bx, ramps.by, ramps.b2x, ramps.b2y, ramps.aspect);
    const double aspect = ramps.aspect;
    ApplyMask(region, other, mode, tintAmount,
              [&](int x, int y) { return Clamp01(std::max(first.At(x, y, aspect), second.At(x, y, aspect))); });
}
