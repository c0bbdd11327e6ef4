#pragma once
// Mask kernels: a weight between 0 and 1 from each pixel's position (pixel indices, no half-pixel
// offset; horizontal distances times the pixel aspect), applied to the region by a numbered mode.
// A mode outside a routine's range leaves every buffer untouched. The other image, when given, is
// read at the same indices and must cover the region; without one the source stands in for it.
#include <cstdint>

#include "CpuRender/KernelFrame.h"

// Mask modes, per channel, with source s, destination d, other o, weight w and tinted value T(s).
namespace MaskMode {
inline constexpr int32_t kScale = 1;                // d = w s
inline constexpr int32_t kScaleInverse = 2;         // d = (1 - w) s
inline constexpr int32_t kMixOther = 3;             // d = s + (o - s) w
inline constexpr int32_t kMixOtherInverse = 4;      // d = s + (o - s) (1 - w)
inline constexpr int32_t kWeight = 5;               // d = (w, w, w, w)
inline constexpr int32_t kWeightInverse = 6;        // d = 1 - w in all four
inline constexpr int32_t kRedTintInside = 7;        // d = s + (T(s) - s) w, red overlay
inline constexpr int32_t kRedTintOutside = 8;       // d = T(s) + (s - T(s)) w
inline constexpr int32_t kAlphaSet = 9;             // alpha of d = w, colour of d kept
inline constexpr int32_t kAlphaMax = 10;            // alpha of d = max(alpha of d, w): union of masks
inline constexpr int32_t kAlphaMin = 11;            // alpha of d = min(alpha of d, w): intersection
inline constexpr int32_t kBlueTintInside = 12;      // as 7, blue overlay
inline constexpr int32_t kBlueTintOutside = 13;     // as 8, blue overlay
inline constexpr int32_t kRedSet = 14;              // red of d = w, the rest of d kept
inline constexpr int32_t kGreenSet = 15;
inline constexpr int32_t kBlueSet = 16;
// Rectangle and ellipse take 1..16, the edge and tilt masks 1..11.
inline constexpr int32_t kLastShapeMode = 16;
inline constexpr int32_t kLastRampMode = 11;
}  // namespace MaskMode

// The overlay colours: T(s) = c + (tint - c) amount, c = s clamped to 0..1, tint (red, green, blue, 0).
struct MaskTint {
    float amount, red, green, blue;
};
inline constexpr MaskTint kRedMaskTint{1.0f, 0.65f, 0.0f, 0.0f};
inline constexpr MaskTint kBlueMaskTint{1.0f, 0.0f, 0.0f, 1.0f};

// A rectangle or ellipse on the axis from P2 to P1 (centre their midpoint, half length half their
// distance), half width in horizontal pixels, with a soft band whose width is feather size times the
// smaller half size; feather direction 1 puts the band outside the outline, 0 on it, -1 inside.
struct MaskShape {
    double aspect = 1.0;
    double p1x = 0.0, p1y = 0.0, p2x = 0.0, p2y = 0.0;
    double halfWidth = 0.0;
    double featherSize = 0.0;
    double featherDirection = 0.0;
    bool invert = false;
};

// The shape reduced to what the pixel loop needs: (u, v) = the pixel in the shape's normalised frame
// (the band's outer edge at 1), and the inner half sizes with their band scales.
struct ShapeMaskParams {
    double cx, cy, aspect;       // translation and horizontal scale
    double cosT, sinT;           // rotation by the axis angle, measured from the vertical
    double su, sv;               // scales that put the band's outer edge at 1
    double hu, hv;               // inner half sizes, 0.001..0.999
    double ku, kv;               // 1 / (1 - hu), 1 / (1 - hv)
    bool invert;
    void Map(double x, double y, double& u, double& v) const {
        const double X = (x - cx) * aspect, Y = y - cy;
        u = (X * cosT - Y * sinT) * su;
        v = (X * sinT + Y * cosT) * sv;
    }
};
ShapeMaskParams BuildShapeTransform(const MaskShape& shape);

// The soft band's curve: S(t) = (1 - t)^(2t) for t in 0..1; S(0.5) = 0.5, S(1) = 0.
double MaskFalloff(double t);

void RectangleMask(const KernelRegion& region, const FloatBufferRGBA* other, const MaskShape& shape, int32_t mode, float tintAmount);
// The ellipse's threshold radius runs from the smaller half size on the negative side of the longer
// normalised axis to the longer half size at its end.
void EllipseMask(const KernelRegion& region, const FloatBufferRGBA* other, const MaskShape& shape, int32_t mode, float tintAmount);

// Weight 0 within the inner radius of the centre, rising to 1 at the outer radius (inner at least 0.1,
// outer at least inner + 0.01).
struct MaskRing {
    double aspect = 1.0;
    double centreX = 0.0, centreY = 0.0;
    double inner = 0.0, outer = 0.0;
};
void EdgeMask(const KernelRegion& region, const FloatBufferRGBA* other, const MaskRing& ring, int32_t mode, float tintAmount);

// Two linear ramps, A (0) to A2 (1) and B to B2; the weight is the larger, clamped to 0..1. A ramp
// whose two points coincide contributes 0 everywhere.
struct MaskRamps {
    double aspect = 1.0;
    double ax = 0.0, ay = 0.0, a2x = 0.0, a2y = 0.0;
    double bx = 0.0, by = 0.0, b2x = 0.0, b2y = 0.0;
};
void TiltMask(const KernelRegion& region, const FloatBufferRGBA* other, const MaskRamps& ramps, int32_t mode, float tintAmount);
