/*
 * Tests Resize on 8-bit, 16-bit and float images. It checks area averaging and linear sampling on
 * a checkerboard with worked values, linear enlargement of one row, refused arguments, and equal
 * results for one and four threads. Row steps passed to Resize are in bytes, for example 6 * 8 for
 * six pixels of four 16-bit channels.
 */
#include "platform/imaging/Resize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/imaging/ParallelRows.h"

using Imaging::Resize;
using Imaging::ResizeMode;

namespace {

// A one-pixel checkerboard of 0 and top in every channel.
template <class T>
std::vector<T> Checker(int w, int h, int channels, T top) {
    std::vector<T> v(static_cast<size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) v[(static_cast<size_t>(y) * w + x) * channels + c] = (x + y) % 2 ? top : T(0);
    return v;
}

}  // namespace

TEST(Resize, AveragingCoversAreasAndLinearHitsCentres) {
    // 99 -> 33: each target pixel covers 3 x 3 cells, 5 of one kind and 4 of the other; linear
    // sampling lands on the middle cell.
    const std::vector<uint8_t> src = Checker<uint8_t>(99, 99, 3, 255);
    std::vector<uint8_t> dst(33 * 33 * 3, 1);
    ASSERT_EQ(Resize(src.data(), 99 * 3, 99, 99, dst.data(), 33 * 3, 33, 33, 3, ResizeMode::SuperSample), Imaging::kOk);
    // Target pixel 0 covers source cells 0..2 in x and y, and four of them have odd x + y: 4 * 255
    // / 9 = 113.3.
    EXPECT_EQ(dst[0], 113);  // 4/9 of 255, rounded
    // Pixel 1 covers x 3..5, where (3, 0) is odd, so five of its nine cells are top: 141.7 rounds
    // to 142.
    EXPECT_EQ(dst[3], 142);  // 5/9
    ASSERT_EQ(Resize(src.data(), 99 * 3, 99, 99, dst.data(), 33 * 3, 33, 33, 3, ResizeMode::Linear), Imaging::kOk);
    // Linear sampling for target pixel 0 lands on source cell (1, 1), which is even, and for pixel
    // 1 on (4, 1), which is odd.
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[3], 255);

    const std::vector<uint16_t> deep = Checker<uint16_t>(6, 4, 4, 65535);
    std::vector<uint16_t> half(3 * 2 * 4, 1);
    ASSERT_EQ(Resize(deep.data(), 6 * 8, 6, 4, half.data(), 3 * 8, 3, 2, 4, ResizeMode::SuperSample), Imaging::kOk);
    EXPECT_EQ(half, std::vector<uint16_t>(3 * 2 * 4, 32768)) << "half of 65535, tie to even";
}

TEST(Resize, LinearEnlargementInterpolatesBetweenCentresAndClampsAtEdges) {
    const float src[4] = {0, 1, 2, 3};
    float dst[8 * 2];
    // A 4 x 1 row is widened to 8 x 2. The expected values follow the source position (x + 0.5) /
    // 2 - 0.5, so x = 1 samples 0.25, while x = 0 and x = 7 fall outside the first and last
    // centres and clamp to 0 and 3.
    ASSERT_EQ(Resize(src, 16, 4, 1, dst, 32, 8, 2, 1, ResizeMode::Linear), Imaging::kOk);
    const float expected[8] = {0, 0.25f, 0.75f, 1.25f, 1.75f, 2.25f, 2.75f, 3};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_FLOAT_EQ(dst[y * 8 + x], expected[x]) << x << "," << y;
}

TEST(Resize, RefusedArgumentsWriteNothingAndThreadsDoNotChangeTheResult) {
    const std::vector<float> src = Checker<float>(50, 40, 4, 0.75f);
    std::vector<float> dst(17 * 13 * 4, -1.0f);
    const std::vector<float> untouched = dst;
    // Each call is refused: zero width, two channels, a source step of 8 bytes per pixel where
    // four floats need 16, and a null source.
    EXPECT_EQ(Resize(src.data(), 50 * 16, 50, 40, dst.data(), 17 * 16, 0, 13, 4, ResizeMode::Linear), Imaging::kSizeError);
    EXPECT_EQ(Resize(src.data(), 50 * 16, 50, 40, dst.data(), 17 * 16, 17, 13, 2, ResizeMode::Linear), Imaging::kSizeError);
    EXPECT_EQ(Resize(src.data(), 50 * 8, 50, 40, dst.data(), 17 * 16, 17, 13, 4, ResizeMode::Linear), Imaging::kSizeError);
    EXPECT_EQ(Resize(static_cast<const float*>(nullptr), 50 * 16, 50, 40, dst.data(), 17 * 16, 17, 13, 4, ResizeMode::Linear),
              Imaging::kSizeError);
    EXPECT_EQ(dst, untouched);

    for (ResizeMode mode : {ResizeMode::Linear, ResizeMode::SuperSample}) {
        Imaging::SetThreadCount(1);
        // The same image and mode run with one thread and then with four must give exactly equal
        // floats.
        ASSERT_EQ(Resize(src.data(), 50 * 16, 50, 40, dst.data(), 17 * 16, 17, 13, 4, mode), Imaging::kOk);
        const std::vector<float> serial = dst;
        Imaging::SetThreadCount(4);
        ASSERT_EQ(Resize(src.data(), 50 * 16, 50, 40, dst.data(), 17 * 16, 17, 13, 4, mode), Imaging::kOk);
        EXPECT_EQ(dst, serial);
    }
    // Sets the thread count back to 0 so the count of four does not carry into later tests.
    Imaging::SetThreadCount(0);
}
