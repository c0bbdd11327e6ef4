#pragma once
#include <cstddef>
#include <cstdint>

namespace Imaging {

// Row bytes of a 4-channel float image: the smallest multiple of 32 at or above 16 x width. In 64
// bits: a width from a host frame may be any int.
inline int64_t FloatC4RowBytes(int width) { return ((int64_t{width} * 16 + 31) / 32) * 32; }

// Whether a 4-channel float image of width x height can be made at all: a positive size whose row
// bytes fit an int (how images keep them) and whose whole block fits the address space.
bool FloatC4Fits(int width, int height);

// A 4-channel float image of width x height with 32-byte aligned, padded rows; pixels not cleared.
// Null for a size FloatC4Fits refuses or when memory runs out. Free with FreeImage.
float* AllocFloatC4(int width, int height, int* rowBytes);
// Byte and float vectors (filter buffers, per-row temporaries); null when memory runs out.
void* AllocBytes(size_t bytes);
void FreeImage(void* pixels);

}  // namespace Imaging
