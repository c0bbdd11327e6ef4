#pragma once
// Kernels that weight a correction by position (gradients, spots) or by brightness (film grain).
// The spatial ones compute their weight from the pixel's column and row, so region coordinates are
// image coordinates. All write all four channels and may run in place.
#include "CpuRender/KernelFrame.h"

namespace CpuRender {

// The two-piece power curve the spatial kernels shape their linear weight with: S(k) = k, S(0) = 0,
// S(1) = 1, within 1.2e-6 of the exact curve k (w / k)^q up to the knee and 1 - (1 - k) ((1 - w) /
// (1 - k))^q beyond it, q = 5 |k - 0.5| + 2.5. The knee is kept in 0.001..0.999, weights in 0..1.
// Shapes `count` weights as the kernels do.
void ShapeCurve(const float* weights, int count, float knee, float* shaped);

// Weight 1 at and behind the start point, 0 at and beyond the end point, linear in between along the
// start-to-end direction (x distances times `aspect`); 1 everywhere when start and end coincide.
// GradMul moves each pixel toward pixel x gain by the shaped weight; Gradient multiplies by
// S (colour - 1) + 1. Both then keep (1 - strength) of the source.
void GradMul(const KernelRegion& region, float x0, float y0, float x1, float y1, float aspect, float shape,
             float strength, const float gain[4]);
void Gradient(const KernelRegion& region, float x0, float y0, float x1, float y1, float aspect, float shape,
              float strength, const float colour[4]);

// Weight 1 inside radius (1 - softness), falling linearly to 0 at the radius (x distances times
// `aspect`). SpotMul moves toward pixel x gain by the shaped weight; Vignette multiplies by
// S (1 - colour) + colour, the colour showing outside the spot. Radius is at least 0.1, softness at
// least 0.01, the knee is kept in 0.001..0.999.
void SpotMul(const KernelRegion& region, float cx, float cy, float radius, float aspect, float softness, float shape,
             float strength, const float gain[4]);
void Vignette(const KernelRegion& region, float cx, float cy, float radius, float aspect, float softness, float shape,
              float strength, const float colour[4]);

// Applies a prepared grain image (same size as the source) to the picture: E x 2^(K Q) per channel,
// the grain K = grain x amplitude fading out in the shadows below `shadowPoint` and Q fading it out
// above `highlightPoint`. Only the colour form is defined; `colorGrain` and `unused` are not read.
void FilmGrain(const KernelRegion& region, const FloatBufferRGBA* grain, bool colorGrain, const float amplitude[4],
               const float unused[4], float shadowAmount, float shadowPoint, float highlightAmount, float highlightPoint);

// The grain noise: every pixel of the image's whole buffer, rows from the top, gets one step of the
// Park-Miller minimal standard generator (x := 16807 x mod 2^31 - 1, started from `seed`), its low
// byte (colour: byte c for channel c) made (byte / 255 - 0.5) / q. A seed that is 0 modulo 2^31 - 1
// starts from 1, since the generator would stay at 0. The stream is the one serial sequence whatever
// the thread count: each thread's rows start from the seed jumped ahead by the pixels before them.
void GrainNoise(FloatBufferRGBA& image, int32_t seed, bool colorGrain, float q);

}  // namespace CpuRender
