#include "platform/imaging/ImageAlloc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>

// Sizes come from host frames: any int may arrive, and a row count that wraps would hand out a
// block far smaller than the image.
TEST(ImageAlloc, RowBytesAreComputedIn64BitsAndImagesTooLargeAreRefused) {
    EXPECT_EQ(Imaging::FloatC4RowBytes(1), 32);
    EXPECT_EQ(Imaging::FloatC4RowBytes(3), 64);
    EXPECT_EQ(Imaging::FloatC4RowBytes(268435456), int64_t{1} << 32);
    EXPECT_EQ(Imaging::FloatC4RowBytes(INT_MAX), int64_t{INT_MAX} * 16 + 16);

    EXPECT_TRUE(Imaging::FloatC4Fits(134217726, 1)) << "the widest row an int can count";
    for (int width : {134217727, 134217728, 268435456, INT_MAX})
        EXPECT_FALSE(Imaging::FloatC4Fits(width, 1)) << width;
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 5}, {5, INT_MIN}}) EXPECT_FALSE(Imaging::FloatC4Fits(w, h));

    int rowBytes = -1;
    EXPECT_EQ(Imaging::AllocFloatC4(268435456, 1, &rowBytes), nullptr);
    EXPECT_EQ(rowBytes, -1);
    float* small = Imaging::AllocFloatC4(3, 2, &rowBytes);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(rowBytes, 64);
    Imaging::FreeImage(small);
}
