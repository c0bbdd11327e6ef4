/*
 * Gives the CPU context's float images their storage from the imaging allocator and sizes a kernel
 * region to the whole source cut to the destination. It also records the processor level and the
 * thread count that the kernels choose their paths by.
 */
#include "CpuRender/KernelFrame.h"

#include <algorithm>

#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/ImageAlloc.h"
#include "platform/imaging/ParallelRows.h"

FloatBufferRGBA_IPP::~FloatBufferRGBA_IPP() { FloatBufferRGBA_IPP::FreePixels(); }

bool FloatBufferRGBA_IPP::AllocatePixels(int w, int h, bool) {
    if (w <= 0 || h <= 0) return false;
    // Same size with storage already owned keeps the old block as it is, and its previous pixel
    // contents stay in place.
    if (w == width && h == height && ownedPixels) return true;
    // Freeing comes first, so a failed allocation leaves the image empty, with zero size and no
    // pixels.
    FreePixels();
    int step = 0;
    float* block = Imaging::AllocFloatC4(w, h, &step);
    if (!block) return false;
    ownedPixels = block;
    pixels = reinterpret_cast<FloatPixelRGBA*>(block);
    width = w;
    height = h;
    rowBytes = step;
    return true;
}

void FloatBufferRGBA_IPP::FreePixels() {
    Imaging::FreeImage(ownedPixels);
    ownedPixels = nullptr;
    pixels = nullptr;
    width = height = rowBytes = 0;
    bandStorageRows = 0;
}

void KernelRegion::ClipToBuffers() {
    x0 = y0 = 0;
    x1 = source ? source->width : 0;
    y1 = source ? source->height : 0;
    if (!destination || x0 >= x1 || y0 >= y1) return;
    if (destination->width == 0 || destination->height == 0) {
        x1 = y1 = 0;
        return;
    }
    x1 = std::min(x1, destination->width);
    y1 = std::min(y1, destination->height);
}

CpuKernels::CpuKernels() : cpuLevel(Imaging::CpuLevel()) {}

int GetOmpNumThreads() { return Imaging::ThreadCount(); }
