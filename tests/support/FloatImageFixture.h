#pragma once
// Small float RGBA images for kernel and render tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "CpuRender/KernelFrame.h"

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

}  // namespace Fixture
