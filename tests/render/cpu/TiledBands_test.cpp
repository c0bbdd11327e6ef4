/*
 * Checks the band arithmetic: ComputeBandLayout's band height and count for a width, height and
 * pixel budget, DownsampleFactorFor's reduction factor, and ScaleTileRect's division of a
 * rectangle by that factor, including sums that pass the int range.
 */
#include "render/cpu/TiledBands.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(TiledBands, BandHeightsAndCounts) {
    struct Case {
        int32_t w, h;
        int64_t budget;
        int32_t bandHeight, bandCount;
    };
    // In the last case, 1024 bands of 2097152 rows cover 2^31 rows, one more than INT32_MAX.
    const Case cases[] = {
        {4096, 2160, kEditorBandBudget, 512, 5},   // m 5, e 432 -> 512
        {4096, 2160, kEngineBandBudget, 1024, 3},  // m 3, e 720 -> 1024
        {1000, 500, kEditorBandBudget, 500, 1},    // N 512 exceeds H
        {3000, 3000, kEditorBandBudget, 512, 6},   // m 5, e 600 -> 1024, 3000 x 1024 over budget -> 512
        {5000000, 3, kEditorBandBudget, 1, 3},     // e 0: one row per band
        {1, 1, kEditorBandBudget, 1, 1},
        {1, INT32_MAX, kEditorBandBudget, 2097152, 1024},  // the last band ends past the int range
    };
    for (const Case& c : cases) {
        const BandLayout layout = ComputeBandLayout(c.w, c.h, c.budget);
        EXPECT_EQ(layout.bandHeight, c.bandHeight) << c.w << " x " << c.h;
        EXPECT_EQ(layout.bandCount, c.bandCount) << c.w << " x " << c.h;
    }
}

TEST(TiledBands, DownsampleFactorAndScaledRect) {
    EXPECT_EQ(DownsampleFactorFor(5000, 3000), 4);
    EXPECT_EQ(DownsampleFactorFor(2048, 2048), 1);
    EXPECT_EQ(DownsampleFactorFor(2049, 10), 2);
    EXPECT_EQ(ScaleTileRect(4, 0, 1024, 4096, 512), (TileRect{0, 256, 1024, 384}));
    EXPECT_EQ(ScaleTileRect(4, 0, 2048, 4095, 111), (TileRect{0, 512, 1024, 540}));  // 1023.75, 539.75 round up
    // At factor 1 the rectangle's form shows plainly: x, y, width and height go in, and left, top,
    // right and bottom come out (3 + 7 = 10, 5 + 9 = 14).
    EXPECT_EQ(ScaleTileRect(1, 3, 5, 7, 9), (TileRect{3, 5, 10, 14}));
    EXPECT_EQ(ScaleTileRect(2, INT32_MAX - 4, 0, 10, 1), (TileRect{1073741822, 0, 1073741827, 1})) << "edge past the int range";
}
