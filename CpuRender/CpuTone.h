#pragma once
// Tone kernels: the image maximum, highlight shoulders and tone-curve lookups. Each works on the
// region's rectangle, reads the source and writes the destination at the same place (in place
// allowed) and clamps its own critical arguments as noted, so no argument makes it divide by zero.
#include <cstdint>

#include "CpuRender/KernelFrame.h"

// Per-channel maximum of the source rectangle, starting from 0 (negative and NaN values never count),
// stored in maximum; returns the largest of its red, green and blue.
float MaxValue(const KernelRegion& region, FloatPixelRGBA& maximum);

// Compresses every channel (alpha too) above 1 - x / 2 toward 1, x = the knee width from the maximum:
// max(0.001, min(1, max(red, green, blue) - 1)). maximum null: measured over the source rectangle.
void AutoShoulder(const KernelRegion& region, float amount, const FloatPixelRGBA* maximum);

// Compresses every channel (alpha too) above lo by t / (1 + t) over the range max(hi - lo, 0.001),
// mixed with the identity by amount.
void Shoulder(const KernelRegion& region, float lo, float hi, float amount);

// A tone curve prepared for lookup: per colour channel a table of entryCount outputs for inputs evenly
// spread over 0..1, continued above its end value e as the line e + slope (v - e). The lookup runs in
// the domain of the power: input^(1/power) in, output^power out (power exactly 1: no powers).
struct CurveLookup {
    const float* tables[3] = {};  // red, green, blue; entryCount floats each
    int32_t entryCount = 0;
    float power = 1.0f;
    float endValue[3] = {1.0f, 1.0f, 1.0f};
    float endSlope[3] = {1.0f, 1.0f, 1.0f};
};

// Maps red, green and blue through their tables (the next lower entry, no interpolation); alpha passes
// when at least 1 and becomes 0 below. Nothing when a table is missing or entryCount < 1.
void CurveLUT(const KernelRegion& region, const CurveLookup& curve);

// A round spot that fades the curve in: full strength at the centre, none from the radius out.
struct CurveSpot {
    float centreX = 0.0f, centreY = 0.0f;  // pixel coordinates
    float radius = 1.0f;                   // at least 0.1
    float horizontalScale = 1.0f;          // pixel aspect: horizontal distances are multiplied by it
    float feather = 1.0f;                  // below 1 the full-strength core grows to 1 - feather of the radius; at least 0.01
    float midpoint = 0.5f;                 // weight strength x midpoint where the fall passes it; 0.001..0.999
    float strength = 1.0f;
};

// d = s + (curve(s) - s) w on all four channels, w the spot's S-shaped weight; the curve always runs
// through the powers here, also at power 1.
void CurveLUTVignette(const KernelRegion& region, const CurveLookup& curve, const CurveSpot& spot);
