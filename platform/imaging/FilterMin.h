#pragma once
#include "platform/imaging/Status.h"

namespace Imaging {

// Work buffer bytes FilterMinBorderReplicateC4 needs for an area of width x height and a square
// mask of maskSize; kSizeError for an empty area or a mask below 1.
Status FilterMinBufferSize(int width, int height, int maskSize, int* bytes);

// Per-channel minimum of 4-channel float pixels over a maskSize x maskSize square whose pixel
// (anchor, anchor) sits on the output pixel. Positions outside the area repeat the nearest pixel
// of the area (replicated border). src and dst point at the area's first pixel; steps are in bytes.
// src and dst must not overlap. Rows run in parallel.
Status FilterMinBorderReplicateC4(const float* src, int srcStep, float* dst, int dstStep, int width, int height,
                                  int maskSize, int anchor, void* buffer);

}  // namespace Imaging
