#pragma once
// Per-pixel colour kernels. Each works on the region's rectangle, reads the source and writes the
// destination at the same place (in place allowed); luma is Rec. 709 (0.2126, 0.7152, 0.0722) unless
// a kernel says otherwise, hue/saturation/lightness as in CpuRender/HslColor.h. Arguments are clamped
// to the floors given, so none makes a kernel divide by zero.
#include "CpuRender/KernelFrame.h"

// ---- Colour correction ----------------------------------------------------------------------------

// Lift, gamma and gain per colour channel; alpha: lift 1, gamma 1, gain gain[3]. Gammas are floored at
// 0.001, the encoding gamma at 0.1.
struct LiftGammaGainParams {
    float lift[3] = {1.0f, 1.0f, 1.0f};
    float gamma[3] = {1.0f, 1.0f, 1.0f};
    float gain[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float encodingGamma = 1.0f;  // the corrections run on x^(1/encodingGamma)
    float strength = 1.0f;       // mix with the source
};

// w = max((y S + L) gain, 1e-6)^(encodingGamma / gamma), y = max(x, 1e-6)^(1/encodingGamma), with
// offset L = lift - 1 and slope S = 1 (additive) or 1 - L.
void LiftGammaGain(const KernelRegion& region, bool additive, const LiftGammaGainParams& p);
// The soft-gamma form: the gamma bends the curve inside 0..1 and continues it smoothly above 1. Alpha of
// the result is 0 at strength 1 and A (1 - strength) otherwise.
void LiftGammaGain2(const KernelRegion& region, const LiftGammaGainParams& p);

// Three luminance ranges with their weights: shadows falling to 0 at the shadow threshold, midtones
// peaking at the centre, highlights rising from the highlight threshold (thresholds floored at 0.0001).
struct ToneRanges {
    float shadow = 0.25f, midtone = 0.5f, highlight = 0.75f;
};

// Gains per range (four channels each), mixed with the source by strength.
void ThreeCC(const KernelRegion& region, const ToneRanges& ranges, const float shadowGain[4], const float midtoneGain[4],
             const float highlightGain[4], float strength);
// A 4x4 matrix per range on (R, G, B, 1): element 4i + j weighs input i into output j. Result clamped at 0.
void ThreeSat(const KernelRegion& region, const ToneRanges& ranges, const double shadowMatrix[16], const double midtoneMatrix[16],
              const double highlightMatrix[16]);

// Hue shifted by shift turns, wrapped into 0..1; red, green and blue written, alpha left as it is.
void HueRotation(const KernelRegion& region, float shift);

// Black crush: max(max(x, 1e-6)^(1/gamma) + offset, 1e-6)^gamma (gamma floored at 0.1); offset's fourth
// value is not used. Gamma 1: x + offset. From x = 2^(100 gamma) on, x itself.
void Crush(const KernelRegion& region, const float offset[4], float gamma);

// d = (0, 4 G^2 balance, 4 B^2 (1 - balance), 0) mixed with the source by strength.
void Polarizer(const KernelRegion& region, float balance, float strength);

// Contrast of the strip process: each pixel scaled by L^p / L, L = max((min + max) x 2.7777777, 0.05),
// p = 1 / (contrast + 1) for contrast > 0, else 1 - contrast; for p > 1 L at most 2^(100 / p). Every
// channel capped at 999.999.
void ThreeStrip(const KernelRegion& region, double contrast);

// Red, green and blue become the lightness (min + max) / 2; alpha is not written.
void RGBToLightness(const KernelRegion& region);

// Local contrast. The region's source is the blurred image, unblurred the sharp one at the same places.
// amount < 0 smooths toward the blur where the two differ little; amount >= 0 pushes each pixel's
// lightness away from the blurred lightness held in the blurred image's red. Both act only on
// midtones (a window on luma, or lightness, from 0.05 to 0.95).
void Pop(const KernelRegion& region, const FloatBufferRGBA& unblurred, double amount);

// ---- Keys and mattes ------------------------------------------------------------------------------
