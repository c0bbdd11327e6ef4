#include "platform/imaging/ImageAlloc.h"

#include <sys/mman.h>

#include <climits>
#include <cstdlib>

namespace Imaging {

namespace {
constexpr size_t kAlignment = 64;  // a cache line; also satisfies every vector width used

// Large images on 2 MB pages: a column walk touches a new row, so a new 4 KB page, every step, and
// a UHD frame spans more 4 KB pages than the translation caches hold.
constexpr size_t kHugePage = size_t{2} << 20;

void* AllocBlock(size_t bytes) {
    if (bytes < 2 * kHugePage) return std::aligned_alloc(kAlignment, (bytes + kAlignment - 1) / kAlignment * kAlignment);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    // Only advice: the kernel may still give small pages.
    if (block) (void)madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}
}  // namespace

bool FloatC4Fits(int width, int height) {
    if (width <= 0 || height <= 0 || FloatC4RowBytes(width) > INT_MAX) return false;
    // Room left for the huge-page rounding of the block.
    return static_cast<uint64_t>(FloatC4RowBytes(width)) * static_cast<uint64_t>(height) <= (uint64_t{1} << 62);
}

float* AllocFloatC4(int width, int height, int* rowBytes) {
    if (!FloatC4Fits(width, height)) return nullptr;
    const int64_t step = FloatC4RowBytes(width);
    const size_t bytes = static_cast<size_t>(step) * static_cast<size_t>(height);
    void* block = AllocBlock(bytes);
    if (!block) return nullptr;
    if (rowBytes) *rowBytes = static_cast<int>(step);
    return static_cast<float*>(block);
}

void* AllocBytes(size_t bytes) {
    return AllocBlock(bytes == 0 ? 1 : bytes);
}

void FreeImage(void* pixels) { std::free(pixels); }

}  // namespace Imaging
