#pragma once
#include <cstdint>

#include "platform/imaging/Status.h"

namespace Imaging {

// How Resize samples the source. Linear: bilinear between the four source pixels around each
// destination pixel centre (edges clamped). SuperSample: each destination pixel is the mean of the
// source area it covers, partly covered pixels weighted by their share (the reduction without
// aliasing; meant for shrinking in both directions).
enum class ResizeMode { Linear, SuperSample };

// The whole source image scaled into the whole destination image; channels (1, 3 or 4) interleaved
// samples per pixel, steps in bytes. Integer samples round to nearest (ties to even) and saturate. kSizeError,
// nothing written, for a missing image, a size below 1, a step shorter than a row or another
// channel count.
Status Resize(const uint8_t* src, int srcStep, int srcWidth, int srcHeight, uint8_t* dst, int dstStep, int dstWidth,
              int dstHeight, int channels, ResizeMode mode);
Status Resize(const uint16_t* src, int srcStep, int srcWidth, int srcHeight, uint16_t* dst, int dstStep, int dstWidth,
              int dstHeight, int channels, ResizeMode mode);
Status Resize(const float* src, int srcStep, int srcWidth, int srcHeight, float* dst, int dstStep, int dstWidth,
              int dstHeight, int channels, ResizeMode mode);

}  // namespace Imaging
