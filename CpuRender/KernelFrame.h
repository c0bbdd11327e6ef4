#pragma once
#include <cstdint>

#include "core/tools/GenericWorld.h"

// A float RGBA image whose pixels come from the imaging allocator: rows padded to a multiple of
// 32 bytes and 32-byte aligned, pixels not cleared. Every image of the CPU context is of this kind.
class FloatBufferRGBA_IPP : public FloatBufferRGBA {
public:
    FloatBufferRGBA_IPP() = default;
    ~FloatBufferRGBA_IPP() override;
    bool AllocatePixels(int w, int h, bool alignRows) override;
    void FreePixels() override;

    // Rows of the storage while the image is lent out as a band's view of it (0 otherwise): its
    // height and first row then say where the band lies, not what was allocated.
    int32_t bandStorageRows = 0;
};

// What a kernel routine works on: a source, a destination (may be the source: in place) and a
// rectangle with exclusive ends, in the coordinates of both images.
struct KernelRegion {
    FloatBufferRGBA* source = nullptr;
    FloatBufferRGBA* destination = nullptr;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool IsValid() const { return source && destination && x0 < x1 && y0 < y1; }
    void Clear() { *this = KernelRegion{}; }
    // The whole source, cut to what the destination holds.
    void ClipToBuffers();

    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    // First pixel of the rectangle's row y (absolute row index) in each image.
    FloatPixelRGBA* Src(int y) const { return source->Row(y) + x0; }
    FloatPixelRGBA* Dst(int y) const { return destination->Row(y) + x0; }
};

// A plain rectangle with exclusive ends: where a region lands in a host frame, or the two areas of
// a resize.
struct PixelRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The rectangle of an image pair.
inline KernelRegion RegionOf(FloatBufferRGBA* source, FloatBufferRGBA* destination, const PixelRect& rect) {
    KernelRegion region;
    region.source = source;
    region.destination = destination;
    region.x0 = rect.x0;
    region.y0 = rect.y0;
    region.x1 = rect.x1;
    region.y1 = rect.y1;
    return region;
}

// The kernel object of a CPU context: the processor level the routines choose their paths by.
class CpuKernels {
public:
    CpuKernels();

    // 3 SSE4.1, 2 SSE3, 1 SSE2, 0 none or unknown.
    int cpuLevel = 0;
    int32_t reserved = 0;
};

// Threads a parallel region of the kernels gets; 1 when the run time runs it serialised.
int GetOmpNumThreads();
