#pragma once
// Point, copy, conversion and geometry kernels over float RGBA images.
//
// Common rules: each routine takes a KernelRegion and writes the destination over its rectangle
// (x0..x1-1, y0..y1-1), reading the source at the same coordinates unless its comment says
// otherwise. An invalid or empty region writes nothing. Rows are split among threads by
// Imaging::ParallelRows; results do not depend on the thread count. Routines trust their
// arguments (validate when the operation is set up) and report nothing. Vectors are four floats
// red, green, blue, alpha; matrices 16 doubles, row by row, in the row-vector convention
// ((R, G, B, 1) times the matrix, row 3 holding the offsets). Destination == source (in place)
// is allowed for every routine here except Flip, SpatialTransform, Resize and SquareFilter.

#include "CpuRender/KernelFrame.h"

struct BufferDesc;

namespace CpuRender {

// ---- Transfers between an image and a host frame -------------------------------------------------
// Image row y pairs with descriptor row y + posY - region.y0 (rows outside 0..height-1 are
// skipped); image column x with descriptor column x + posX - region.x0 (columns outside
// 0..width-1 are skipped). The descriptor's format decides the conversion by its bytes per pixel.

// Float frames: 4 bytes one luma value (0.299, 0.587, 0.114), 12 bytes R, G, B, 16 bytes R, G, B, A,
// each sample finite: NaN as 0, infinities as the largest float of their sign (see KeepFinite).
// The three names run one conversion; they are kept apart for the callers' reading.
void CopyToLum(const KernelRegion& r, const BufferDesc& d, int posX, int posY);
void CopyToRGB(const KernelRegion& r, const BufferDesc& d, int posX, int posY);
void CopyToRGBA(const KernelRegion& r, const BufferDesc& d, int posX, int posY);
// 4 bytes: R = G = B = v, A = 1; 12 bytes: R, G, B written, alpha kept; 16 bytes: all four.
void CopyFromLum(const KernelRegion& r, const BufferDesc& d, int posX, int posY);
void CopyFromRGB(const KernelRegion& r, const BufferDesc& d, int posX, int posY);
void CopyFromRGBA(const KernelRegion& r, const BufferDesc& d, int posX, int posY);
// Integer frames of 1, 2, 3, 4, 6 or 8 bytes per pixel (8- and 16-bit grey, RGB and RGBA). The
// caller clamps the image to 0..1 first. Grey and 4-channel values truncate; 3-channel ones round
// to nearest.
void ConvertToInt(const KernelRegion& r, const BufferDesc& d, int posX, int posY);
// Integer samples to 0..1 floats; grey and 3-channel frames set alpha to 1.
void ConvertFromInt(const KernelRegion& r, const BufferDesc& d, int posX, int posY);

// ---- Channel moves and fills ---------------------------------------------------------------------
// Channel order 1: (c1, c2, c3, c0); 2 and 4: (c2, c1, c0, c3); 3: (c3, c0, c1, c2); else unchanged.
void Swizzle(const KernelRegion& r, int order);
void CopyAlpha(const KernelRegion& r);                 // d.a = s.a; colour untouched
void CopyBuffer(const KernelRegion& r, bool alphaOne);  // d = s, then d.a = 1 when asked
void SetAlpha(const KernelRegion& r, float alpha);      // source not read
void Zero(const KernelRegion& r);                      // source not read
void Splat(const KernelRegion& r, int channel);        // all four = channel 0..3 of s

// ---- Arithmetic ------------------------------------------------------------------------------------
void MulVec(const KernelRegion& r, const float m[4]);                       // s * m
void AddVec(const KernelRegion& r, const float a[4]);                       // s + a
void MulAddVec(const KernelRegion& r, const float m[4], const float a[4]);  // s * m + a
void AddMulVec(const KernelRegion& r, const float a[4], const float m[4]);  // (s + a) * m
void PowVec(const KernelRegion& r, const float e[4]);                       // max(s, 1e-6) ^ e
void Saturate(const KernelRegion& r, float lo, float hi);                   // min(max(s, lo), hi)
// NaN as 0, infinities as the largest float of their sign, finite values as they are.
void KeepFinite(const KernelRegion& r);

// v = w0 R + w1 G + w2 B + w3 into R, G, B. At CPU level 3 alpha becomes 0; below it the
// destination's alpha is not written.
void DotProduct(const CpuKernels& k, const KernelRegion& r, const float w[4]);
// Channel j = max(0, R M[0][j] + G M[1][j] + B M[2][j] + M[3][j]), alpha included (the input
// alpha is taken as 1). Every CPU level gives the same result.
void MulMat(const CpuKernels& k, const KernelRegion& r, const double m[16]);
// L = wr R + wg G + wb B; d = max(L + (s - L) sat, 0) in all four channels.
void ASC_Sat(const KernelRegion& r, double sat, double wr, double wg, double wb);
// Colour: min(p 2^stops max(s / p, 1e-6) ^ g, 999.999) with p = max(pivot, 0.001);
// alpha: min(max(a, 0) ^ g.a, 1).
void Contrast(const KernelRegion& r, const float g[4], float pivot, float stops);

// ---- Combinations with further images (read at the same coordinates) ------------------------------
void MulAddBuffer(const KernelRegion& r, const float m[4], const FloatBufferRGBA& b, const float n[4]);  // s m + B n
// x = s * M (or s); x += B * gain (or B); d = x + (C - x) * t when C is given, else x. With no
// image at all nothing is written. Any pointer may be null; t is needed when C is given.
void MulAddBlendBuffer(const KernelRegion& r, const FloatBufferRGBA* m, const FloatBufferRGBA* b,
                       const FloatBufferRGBA* c, const float* t, const float* gain);
// w = s u; t = min(f, 1)(1 - k); d = O (1 - t (1 - l (1 - min(w, 1)))) + f w ^ (l + 1).
void Diffusion(const KernelRegion& r, const FloatBufferRGBA& o, float f, float l, float k, const float u[4]);

// ---- Geometry and filters (source and destination must differ) -----------------------------------
// d(x, y) = s(W - 1 - x, H - 1 - y), indices clamped to the W x H image: a turn by 180 degrees.
void Flip(const KernelRegion& r, int width, int height);
// Bilinear affine warp of the whole SW x SH source into the rectangle: the source point (x, y)
// lands at x' = M[0][0] x + M[1][0] y + M[3][0], y' = M[0][1] x + M[1][1] y + M[3][1]. Pixels
// whose source position falls outside the source are set to 0.
void SpatialTransform(const KernelRegion& r, const double m[16], int srcWidth, int srcHeight);
// Bilinear resize of a source rectangle onto a destination rectangle; pixel (x, y) stands at x, y,
// so the first destination pixel samples (sx0, sy0) exactly. Rectangles must be non-empty.
void Resize(const FloatBufferRGBA& src, const PixelRect& srcRect, FloatBufferRGBA& dst, const PixelRect& dstRect);
// Per-channel minimum over the (2 radius + 1)^2 square, the rectangle's border replicated.
// Returns 0, or non-zero with nothing written (empty rectangle, negative radius, no memory).
int SquareFilter(const KernelRegion& r, int radius);

}  // namespace CpuRender
