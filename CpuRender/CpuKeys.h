#pragma once
// Kernels that select pixels by colour or brightness and act on the selection. Each destination
// pixel depends only on the pixels at the same place, so every routine may run in place.
#include "CpuRender/KernelFrame.h"

namespace CpuRender {

// A keyer range p0 <= p1 <= p2 <= p3: 0 below p0, rising to 1 at p1, 1 up to p2, 0 again at p3.
struct KeyRange {
    float p0, p1, p2, p3;
};

// The key (product of the hue, saturation and lightness weights) in all four channels. Only the
// HSL colour model (0) without invert is defined; the other values are ignored.
void Keyer(const KernelRegion& region, float hueOffset, const KeyRange& hue, const KeyRange& saturation,
           const KeyRange& lightness, int colorModel, bool invert);

// Every channel x becomes clamp((x - low) / max(high - low, 0.01), 0, 1).
void KeyClip(const KernelRegion& region, float low, float high);

// Per-hue-band hue, saturation and lightness change. `table` holds the bands spread over the hue
// circle (HslRangeTable::Spread: 8192 hue steps each of the remapped hue, then the saturation change,
// then the lightness change). The band values only decide which stages run. `gamma` is the working
// gamma the saturation and lightness stages run in.
inline constexpr int kHslHueSteps = 8192;
void RangedHSL(const KernelRegion& region, float hueOffset, const double hueBands[8], const double saturationBands[8],
               const double lightnessBands[8], const float* table, float gamma);

// Luma threshold mattes (clamped to 0..1) in all four channels; a threshold below 0.0001 is 0.0001.
void HighlightThreshold(const KernelRegion& region, float threshold);
void MidtoneThreshold(const KernelRegion& region, float threshold);
void ShadowThreshold(const KernelRegion& region, float threshold);

// Combines a key with two mattes and blends two pictures by the result. On entry the destination holds
// the key in red, the matte e in green and the matte d in alpha; the source is the inside picture and
// `outside` (same size) the outside picture. Key mode 0..5, mask mode 0..3.
void PowerKey(const KernelRegion& region, const FloatBufferRGBA* outside, int keyMode, int maskMode, bool invert);

// An orange grid over skin-coloured pixels. `workingWidth` sets the grid period (1/64 of it) and line
// width (1/500); rows are scaled by `rowScale` (the pixel aspect). The height is not used.
// (originX, originY): where the region's image lies in the whole picture, which the grid is laid on.
void SkinOverlay(const KernelRegion& region, int workingWidth, int workingHeight, double rowScale, int originX = 0,
                 int originY = 0);

}  // namespace CpuRender
