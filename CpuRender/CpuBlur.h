#pragma once
// Blur and downsampling kernels over float RGBA images. The X routines filter along rows, the Y
// routines along columns; a 2-D blur is one of each. Source and destination must differ, except for
// the recursive filters, which may work in place (a scratch line or column strip per thread) and
// give the same bytes there. Results do not depend on the thread count.

#include "CpuRender/KernelFrame.h"

namespace CpuRender {

// Gaussian of one sigma on all four channels. Below 1, 2 and 3 a 3-, 5- or 7-tap binomial that reads
// neighbours beyond the rectangle (clamped to the image); from 3 on the recursive filter with
// max(sigma - 2, 1), which reads only the rectangle.
void RecursiveGaussianX(const KernelRegion& r, double sigma);
void RecursiveGaussianY(const KernelRegion& r, double sigma);
// Whether RecursiveGaussianX and Y of that sigma may work in place.
inline bool RecursiveGaussianInPlace(double sigma) { return sigma >= 3.0; }

// Recursive Gaussian with one sigma per channel (each at least 0.1); reads only the rectangle.
void BlurVecX(const KernelRegion& r, const float sigma[4]);
void BlurVecY(const KernelRegion& r, const float sigma[4]);

// Recursive Gaussian on alpha alone (sigma at least 0.1); R, G, B copied from the source.
void BlurAlphaX(const KernelRegion& r, float sigma);
void BlurAlphaY(const KernelRegion& r, float sigma);

// Halve along one axis: the rectangle is in destination coordinates, destination index i reads
// source indices around 2i (clamped to the source). taps 4: 1/8, 3/8, 3/8, 1/8 over 2i-1..2i+2;
// any other count: the mean of 2i and 2i+1. Only factor 2 is supported.
void DownsampleX(const KernelRegion& r, int factor, int taps);
void DownsampleY(const KernelRegion& r, int factor, int taps);

}  // namespace CpuRender
