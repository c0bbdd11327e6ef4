/*
 * Keeps one process-wide band pixel budget in an atomic read and written with relaxed ordering.
 * Turns it, with an image's size, into the height and count of full-width bands. Also picks the
 * halving factor for the reduced pass and places a band's edges in that reduced image.
 */
#include "render/cpu/TiledBands.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<int64_t> bandBudget{kEditorBandBudget};
}

int64_t BandPixelBudget() { return bandBudget.load(std::memory_order_relaxed); }

void SetBandPixelBudget(int64_t pixels) {
    // Zero or negative budgets are ignored and the previous one stays.
    if (pixels > 0) bandBudget.store(pixels, std::memory_order_relaxed);
}

BandLayout ComputeBandLayout(int32_t width, int32_t height, int64_t budget) {
    BandLayout layout;
    if (width <= 0 || height <= 0 || budget <= 0) return layout;
    const int64_t pixels = int64_t{width} * height;
    // For a 4000 x 3000 image and a budget of 2^21: m = 6, e = 500, n = 512, and 4000 x 512 fits
    // the budget. That gives a band height of 512 and a band count of 6.
    const int64_t m = std::max<int64_t>(1, (pixels + budget - 1) / budget);
    const int64_t e = height / m;
    // The power of two at or above e; none for e = 0.
    int64_t n = 0;
    if (e > 0)
        for (n = 1; n < e; n *= 2) {
        }
    if (static_cast<float>(width) * static_cast<float>(n) > static_cast<float>(budget)) n /= 2;
    // n can pass the height, for example height 3 with n = 4, and is then cut to the height. n = 0
    // becomes 1.
    layout.bandHeight = n > height ? height : static_cast<int32_t>(std::max<int64_t>(n, 1));
    layout.bandCount = static_cast<int32_t>(std::max<int64_t>(1, (int64_t{height} + layout.bandHeight - 1) / layout.bandHeight));
    return layout;
}

int32_t DownsampleFactorFor(int32_t width, int32_t height) {
    int32_t factor = 1;
    // For 5000 x 3000, the sides go to 2500 x 1500 and then 1250 x 750, giving a factor of 4.
    while (width > 2048 || height > 2048) {
        width /= 2;
        height /= 2;
        factor *= 2;
    }
    return factor;
}

TileRect ScaleTileRect(int32_t factor, int32_t originX, int32_t originY, int32_t width, int32_t height) {
    const double f = factor;
    // In 64 bits: a tile's far edge may pass the int range before it is scaled down.
    auto scaled = [f](int64_t v) {
        // Rounds half up for positive edges. With factor 4, an edge at 6 gives 2 and an edge at 10
        // gives 3.
        return static_cast<int32_t>(std::clamp(static_cast<double>(v) / f + 0.5, -2147483648.0, 2147483647.0));
    };
    return {scaled(originX), scaled(originY), scaled(int64_t{originX} + width), scaled(int64_t{originY} + height)};
}
