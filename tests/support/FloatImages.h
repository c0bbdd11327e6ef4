#pragma once
// Small float RGBA images for kernel tests: deterministic contents, exact comparisons.
#include <cstdint>
#include <cstring>
#include <functional>

#include "CpuRender/KernelFrame.h"
#include "platform/imaging/ParallelRows.h"

namespace TestImages {

// A repeatable value in -0.5 .. 1.5 for pixel (x, y), channel c: varied enough to expose a mix-up
// of pixels or channels, with negatives and values above 1.
inline float Noise(int x, int y, int c, uint32_t seed = 1) {
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u ^
                 static_cast<uint32_t>(c) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.0f - 0.5f;
}

inline void Fill(FloatBufferRGBA& img, int w, int h, const std::function<FloatPixelRGBA(int, int)>& at) {
    img.AllocatePixels(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Row(y)[x] = at(x, y);
}

inline void FillNoise(FloatBufferRGBA& img, int w, int h, uint32_t seed = 1) {
    Fill(img, w, h, [&](int x, int y) {
        return FloatPixelRGBA{Noise(x, y, 0, seed), Noise(x, y, 1, seed), Noise(x, y, 2, seed), Noise(x, y, 3, seed)};
    });
}

inline void FillConstant(FloatBufferRGBA& img, int w, int h, FloatPixelRGBA v) {
    Fill(img, w, h, [&](int, int) { return v; });
}

inline KernelRegion Region(FloatBufferRGBA* src, FloatBufferRGBA* dst, int x0, int y0, int x1, int y1) {
    KernelRegion r;
    r.source = src;
    r.destination = dst;
    r.x0 = x0;
    r.y0 = y0;
    r.x1 = x1;
    r.y1 = y1;
    return r;
}

inline KernelRegion Whole(FloatBufferRGBA* src, FloatBufferRGBA* dst) { return Region(src, dst, 0, 0, src->width, src->height); }

// Same size and bit-identical pixels (padding ignored).
inline bool SameBits(const FloatBufferRGBA& a, const FloatBufferRGBA& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.Row(y), b.Row(y), sizeof(FloatPixelRGBA) * static_cast<size_t>(a.width)) != 0) return false;
    return true;
}

inline void CopyImage(const FloatBufferRGBA& from, FloatBufferRGBA& to) {
    to.AllocatePixels(from.width, from.height, false);
    for (int y = 0; y < from.height; ++y)
        std::memcpy(to.Row(y), from.Row(y), sizeof(FloatPixelRGBA) * static_cast<size_t>(from.width));
}

inline float Channel(const FloatPixelRGBA& p, int c) { return (&p.r)[c]; }

// Sets the imaging thread count for one scope.
class ThreadCountScope {
public:
    explicit ThreadCountScope(int n) { Imaging::SetThreadCount(n); }
    ~ThreadCountScope() { Imaging::SetThreadCount(0); }
};

}  // namespace TestImages
