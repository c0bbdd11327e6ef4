#include "platform/imaging/ImageAlloc.h"

#include <cstdlib>

namespace Imaging {

namespace {
constexpr size_t kAlignment = 64;  // a cache line; also satisfies every vector width used
}

float* AllocFloatC4(int width, int height, int* rowBytes) {
    if (width <= 0 || height <= 0) return nullptr;
    const int step = FloatC4RowBytes(width);
    const size_t bytes = static_cast<size_t>(step) * static_cast<size_t>(height);
    void* block = std::aligned_alloc(kAlignment, (bytes + kAlignment - 1) / kAlignment * kAlignment);
    if (!block) return nullptr;
    if (rowBytes) *rowBytes = step;
    return static_cast<float*>(block);
}

void* AllocBytes(size_t bytes) {
    if (bytes == 0) bytes = 1;
    return std::aligned_alloc(kAlignment, (bytes + kAlignment - 1) / kAlignment * kAlignment);
}

void FreeImage(void* pixels) { std::free(pixels); }

}  // namespace Imaging
