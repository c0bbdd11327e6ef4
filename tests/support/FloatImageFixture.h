#pragma once
// Small float RGBA images for kernel and render tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "CpuRender/KernelFrame.h"
#include "platform/imaging/ParallelRows.h"

namespace Fixture {

// A w x h image, pixel (x, y) = fill(x, y).
template <class Fill>
void Make(FloatBufferRGBA& img, int w, int h, Fill&& fill) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Row(y)[x] = fill(x, y);
}

// A varied 7 x 5 picture: shadows to highlights, every hue, alpha below 1 and one negative channel.
inline FloatPixelRGBA Varied(int x, int y) {
    const float base = 0.05f + 0.19f * static_cast<float>(x) + 0.07f * static_cast<float>(y);
    return {base * (1.0f + 0.3f * static_cast<float>((x + y) % 3)), base * (0.6f + 0.25f * static_cast<float>(y % 2)),
            (x == 6 && y == 4) ? -0.1f : base * (0.4f + 0.2f * static_cast<float>((x * y) % 4)),
            0.5f + 0.1f * static_cast<float>(y)};
}

inline KernelRegion Whole(FloatBufferRGBA& src, FloatBufferRGBA& dst) {
    KernelRegion r;
    r.source = &src;
    r.destination = &dst;
    r.x1 = src.width;
    r.y1 = src.height;
    return r;
}

inline ::testing::AssertionResult Near(const FloatPixelRGBA& got, const float (&want)[4], float tol) {
    const float g[4] = {got.r, got.g, got.b, got.a};
    for (int c = 0; c < 4; ++c) {
        if (!(std::fabs(g[c] - want[c]) <= tol * std::max(1.0f, std::fabs(want[c]))))
            return ::testing::AssertionFailure() << "channel " << c << ": got " << g[c] << ", want " << want[c] << " (got "
                                                 << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ")";
    }
    return ::testing::AssertionSuccess();
}

inline bool SameBytes(const FloatBufferRGBA& a, const FloatBufferRGBA& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const FloatPixelRGBA p = a.Row(y)[x], q = b.Row(y)[x];
            if (std::memcmp(&p, &q, sizeof p) != 0) return false;
        }
    return true;
}

// run over the rectangle [x0, x1) x [y0, y1) of a region from src into a destination of src's size
// filled with -7, once on one thread and once on `threads`: both give the same bytes, every pixel of
// the rectangle is written and every pixel outside it keeps the -7.
inline void ExpectThreadIndependentAndConfined(FloatBufferRGBA& src, int x0, int y0, int x1, int y1, int threads,
                                               const std::function<void(KernelRegion&)>& run) {
    constexpr FloatPixelRGBA kUntouched{-7, -7, -7, -7};
    FloatBufferRGBA one, many;
    for (FloatBufferRGBA* d : {&one, &many}) {
        Imaging::SetThreadCount(d == &one ? 1 : threads);
        Make(*d, src.width, src.height, [&](int, int) { return kUntouched; });
        KernelRegion r = Whole(src, *d);
        r.x0 = x0, r.y0 = y0, r.x1 = x1, r.y1 = y1;
        run(r);
    }
    Imaging::SetThreadCount(0);
    EXPECT_TRUE(SameBytes(one, many)) << "results depend on the thread count";
    for (int y = 0; y < many.height; ++y)
        for (int x = 0; x < many.width; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            const bool untouched = std::memcmp(&many.Row(y)[x], &kUntouched, sizeof kUntouched) == 0;
            ASSERT_NE(inside, untouched) << (inside ? "not written at " : "written outside the rectangle at ") << x << ","
                                         << y;
        }
}

}  // namespace Fixture
