#pragma once
#include <cstddef>

namespace Imaging {

// Row bytes of a 4-channel float image: the smallest multiple of 32 at or above 16 x width.
inline int FloatC4RowBytes(int width) { return ((width * 16 + 31) / 32) * 32; }

// A 4-channel float image of width x height with 32-byte aligned, padded rows; pixels not cleared.
// Null for a non-positive size or when memory runs out. Free with FreeImage.
float* AllocFloatC4(int width, int height, int* rowBytes);
// Byte and float vectors (filter buffers, per-row temporaries); null when memory runs out.
void* AllocBytes(size_t bytes);
void FreeImage(void* pixels);

}  // namespace Imaging
