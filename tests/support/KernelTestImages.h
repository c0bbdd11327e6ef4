#pragma once
// Small float images and checks shared by the kernel tests.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "CpuRender/KernelFrame.h"
#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/ParallelRows.h"

namespace KernelTest {

// Sizes img to w x h and sets every pixel from fn(x, y).
inline void Fill(FloatBufferRGBA& img, int w, int h, const std::function<FloatPixelRGBA(int, int)>& fn) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Row(y)[x] = fn(x, y);
}

inline void Fill(FloatBufferRGBA& img, int w, int h, FloatPixelRGBA value) {
    Fill(img, w, h, [value](int, int) { return value; });
}

inline KernelRegion Region(FloatBufferRGBA& src, FloatBufferRGBA& dst, int x0, int y0, int x1, int y1) {
    KernelRegion r;
    r.source = &src;
    r.destination = &dst;
    r.x0 = x0;
    r.y0 = y0;
    r.x1 = x1;
    r.y1 = y1;
    return r;
}

// The whole image, in place.
inline KernelRegion InPlace(FloatBufferRGBA& img) { return Region(img, img, 0, 0, img.width, img.height); }

// Runs kernel on a copy of src in place, over the region (x0, y0, x1, y1) only.
inline void RunOnCopy(const FloatBufferRGBA& src, FloatBufferRGBA& out, int x0, int y0, int x1, int y1,
                      const std::function<void(const KernelRegion&)>& kernel) {
    ASSERT_TRUE(out.AllocatePixels(src.width, src.height, false));
    for (int y = 0; y < src.height; ++y) std::memcpy(out.Row(y), src.Row(y), static_cast<size_t>(src.width) * 16);
    kernel(Region(out, out, x0, y0, x1, y1));
}

inline bool SameBytes(const FloatBufferRGBA& a, const FloatBufferRGBA& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.width) * 16) != 0) return false;
    return true;
}

// Runs kernel in place on a one-row image of the given pixels and returns the row.
inline std::vector<FloatPixelRGBA> OnRow(const std::vector<FloatPixelRGBA>& px, const std::function<void(const KernelRegion&)>& kernel) {
    FloatBufferRGBA img;
    Fill(img, static_cast<int>(px.size()), 1, [&](int x, int) { return px[static_cast<size_t>(x)]; });
    kernel(InPlace(img));
    return std::vector<FloatPixelRGBA>(img.Row(0), img.Row(0) + img.width);
}

// The kernel gives the same bytes on 1 and on 7 threads and in its SSE4, AVX2 and AVX-512 builds, and leaves
// pixels outside its rectangle as they were. src should be at least 40 rows high so that the 7 threads all get rows.
inline void ExpectThreadIndependentAndConfined(const FloatBufferRGBA& src, const std::function<void(const KernelRegion&)>& kernel) {
    const int x0 = 1, y0 = 2, x1 = src.width - 1, y1 = src.height - 1;
    FloatBufferRGBA one, many;
    Imaging::SetThreadCount(1);
    RunOnCopy(src, one, x0, y0, x1, y1, kernel);
    Imaging::SetThreadCount(7);
    RunOnCopy(src, many, x0, y0, x1, y1, kernel);
    Imaging::SetThreadCount(0);
    EXPECT_TRUE(SameBytes(one, many)) << "results depend on the thread count";
    // The SSE4, AVX2 and AVX-512 builds of a kernel do the same float operations: the same bytes.
    FloatBufferRGBA narrow, wide;
    Imaging::SetWideVectors(false);
    RunOnCopy(src, narrow, x0, y0, x1, y1, kernel);
    Imaging::SetWideVectors(true);
    EXPECT_TRUE(SameBytes(one, narrow)) << "the SSE4 build differs from the widest";
    Imaging::SetWidestVectors(false);
    RunOnCopy(src, wide, x0, y0, x1, y1, kernel);
    Imaging::SetWidestVectors(true);
    EXPECT_TRUE(SameBytes(one, wide)) << "the AVX2 build differs from the widest";
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
            ASSERT_EQ(std::memcmp(&one.Row(y)[x], &src.Row(y)[x], 16), 0) << "pixel outside the rectangle changed at " << x << "," << y;
        }
}

}  // namespace KernelTest
