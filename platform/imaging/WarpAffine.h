#pragma once
#include "platform/imaging/Status.h"

namespace Imaging {

// Affine warp of a whole 4-channel float source with bilinear interpolation. The forward map
// takes source (x, y) to x' = c[0][0] x + c[0][1] y + c[0][2], y' = c[1][0] x + c[1][1] y + c[1][2],
// in pixel-index coordinates. Every destination pixel of the rectangle dx0..dx1-1, dy0..dy1-1 is
// mapped back; it is written only when its source position lies within 0..srcWidth-1 and
// 0..srcHeight-1 (both ends included), otherwise it keeps its value. src and dst point at pixel
// (0, 0) of their images; steps are in bytes; they must not overlap. Rows run in parallel.
Status WarpAffineBilinearC4(const float* src, int srcWidth, int srcHeight, int srcStep, float* dst, int dstStep,
                            int dx0, int dy0, int dx1, int dy1, const double coeffs[2][3]);

}  // namespace Imaging
