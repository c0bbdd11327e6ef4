#pragma once
#include <cmath>
#include <cstdint>

// Row primitives of the imaging layer: one row (or any run of contiguous samples) per call, so a
// kernel can keep them inside its own parallel row loop. "pixels" counts pixels, "n" samples.
namespace Imaging {

// A sample scaled to 0..top to its integer code: nearest, ties to even, saturating (NaN gives 0).
// Every integer sample written to a frame goes through here, so a frame that passes unchanged
// through the chain comes back code for code.
template <class Int>
inline Int RoundToCode(float scaled, float top) {
    float v = scaled > 0.0f ? scaled : 0.0f;  // NaN fails the compare and gives 0
    v = v < top ? v : top;
    return static_cast<Int>(std::nearbyint(v));
}

// src may equal dst (then nothing is done) but the two must not otherwise overlap.
void CopyFloat(const float* src, float* dst, int n);
void ZeroFloat(float* dst, int n);

// 4-channel to 3-channel drops alpha; 3 to 4 writes R, G, B and leaves the destination's alpha.
void CopyC4ToC3(const float* src, float* dst, int pixels);
void CopyC3ToC4(const float* src, float* dst, int pixels);

// 0..1 to 0..255, saturating (NaN gives 0). Rounds to nearest, ties to even, like the 16-bit form.
void Scale32fTo8uC3(const float* src, uint8_t* dst, int pixels);
// v / 255.
void Scale8uTo32fC3(const uint8_t* src, float* dst, int pixels);
// Float sample values to 0..65535: nearest, ties to even, saturating (NaN gives 0).
void Convert32fTo16uC3(const float* src, uint16_t* dst, int pixels);
// An exact widening; the caller scales.
void Convert16uTo32fC3(const uint16_t* src, float* dst, int pixels);

// d.c = t[c][0] R + t[c][1] G + t[c][2] B + t[c][3] for c = R, G, B of 4-channel pixels; the
// destination's alpha is not written. src may equal dst.
void ColorTwistC4(const float* src, float* dst, int pixels, const float twist[3][4]);

}  // namespace Imaging
