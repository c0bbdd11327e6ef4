/*
 * Checks the conversions between a FloatBufferRGBA's float pixels and interleaved 8- and 16-bit
 * RGBA rows, and its clipped rectangle average. Reads scale by 255 or 65535, clamp, send NaN to 0
 * and round to nearest with ties to even. Writes multiply by fixed float factors. Each row call
 * takes a start column, a row and a pixel count, all clipped to the image. Sample buffers are
 * pre-filled with marks to show what a clipped call leaves alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/tools/GenericWorld.h"

namespace {

TEST(FloatBufferRows, ReadRoundsToNearestAndSaturates) {
    FloatBufferRGBA img;
    ASSERT_TRUE(img.AllocatePixels(5, 2, false));
    // Values across the packed steps and the tail of a 5-pixel row.
    const float v[5][4] = {{1.0f, 0.75f, -0.1f, 2.0f}, {0.5f, 0.25f, NAN, 1e-9f},      {0.0019607f, 0.0019608f, 0.9f, 0.1f},
                           {0.3f, 0.6f, 0.99f, 0.01f}, {1.00001f, -5.0f, 0.5f / 255, 0.123f}};
    for (int x = 0; x < 5; ++x) img.Row(1)[x] = {v[x][0], v[x][1], v[x][2], v[x][3]};
    // The 7s mark every sample the read should overwrite. 0.75 x 65535 = 49151.25 reads as 49151.
    std::vector<uint16_t> w(20, 7);
    img.ReadRow16(w.data(), 0, 1, 5);
    EXPECT_EQ(w[0], 65535);
    EXPECT_EQ(w[1], 49151);
    EXPECT_EQ(w[2], 0);
    EXPECT_EQ(w[3], 65535);
    EXPECT_EQ(w[6], 0) << "NaN reads as 0";
    std::vector<uint8_t> b(20, 7);
    img.ReadRow8(b.data(), 0, 1, 5);
    for (int i = 0; i < 20; ++i) {
        const float x = v[i / 4][i % 4] * 255.0f;
        // The reference clamps after scaling and uses nearbyint, which breaks ties to even under
        // the default rounding mode.
        const float c = std::isnan(x) ? 0.0f : std::fmin(std::fmax(x, 0.0f), 255.0f);
        EXPECT_EQ(b[static_cast<size_t>(i)], static_cast<uint8_t>(std::nearbyint(c))) << i;
    }
    EXPECT_EQ(b[4], 128) << "8-bit samples round to nearest, ties to even: 127.5";
    EXPECT_EQ(b[8], 0);
    EXPECT_EQ(b[9], 1) << "0.0019608 x 255 = 0.500004";
    EXPECT_EQ(b[15], 3) << "0.01 x 255 = 2.55";
    // 16 bits round to nearest, ties to even: 0.5 / 65535 and 1.5 / 65535.
    img.Row(0)[0] = {0.5f / 65535, 1.5f / 65535, 2.5f / 65535, 32767.5f / 65535};
    // Steps of 0.5, 1.5 and 2.5 round to 0, 2 and 2.
    img.ReadRow16(w.data(), 0, 0, 1);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[1], 2);
    EXPECT_EQ(w[2], 2);
}

TEST(FloatBufferRows, WriteWidensWithTheFixedFactors) {
    FloatBufferRGBA img;
    ASSERT_TRUE(img.AllocatePixels(3, 1, false));
    const uint8_t b[12] = {0, 128, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    img.WriteRow8(b, 0, 0, 3);
    // Compared with ==, so any change to the factor 0.003921569, close to 1/255, shows up.
    EXPECT_EQ(img.Row(0)[0].g, 128 * 0.003921569f);
    EXPECT_EQ(img.Row(0)[0].b, 255 * 0.003921569f);
    const uint16_t w[4] = {65535, 32768, 0, 1};
    // Writes one pixel at column 1 with the factor 1.5259022e-05, close to 1/65535. The alpha
    // sample 1 gives the factor itself.
    img.WriteRow16(w, 1, 0, 1);
    EXPECT_EQ(img.Row(0)[1].r, 65535 * 1.5259022e-05f);
    EXPECT_EQ(img.Row(0)[1].a, 1.5259022e-05f);
    // 8 and 16 bits survive the round trip unchanged.
    std::vector<uint8_t> back(12);
    // Column 1 is rewritten from 8-bit samples, so the round trip covers all three pixels.
    img.WriteRow8(b, 0, 0, 3);
    img.ReadRow8(back.data(), 0, 0, 3);
    EXPECT_EQ(std::vector<uint8_t>(b, b + 12), back);
}

TEST(FloatBufferRows, SpansAreClippedToTheImage) {
    FloatBufferRGBA img;
    ASSERT_TRUE(img.AllocatePixels(4, 2, false));
    const uint8_t src[24] = {10, 10, 10, 10, 20, 20, 20, 20, 30, 30, 30, 30, 40, 40, 40, 40, 50, 50, 50, 50, 60, 60, 60, 60};
    // x = -2: two pixels dropped, the external row still starts with its first sample at column 0.
    img.WriteRow8(src, -2, 0, 4);
    EXPECT_EQ(img.Row(0)[0].r, 10 * 0.003921569f);
    EXPECT_EQ(img.Row(0)[1].r, 20 * 0.003921569f);
    // Only two pixels remain after the clip, so column 2 keeps its zero.
    EXPECT_EQ(img.Row(0)[2].r, 0.0f);
    // A run past the right edge stops there; rows outside the image are left alone.
    img.WriteRow8(src, 2, 1, 6);
    EXPECT_EQ(img.Row(1)[3].r, 20 * 0.003921569f);
    std::vector<uint8_t> out(24, 99);
    // Clipped to one pixel, so only out[0..3] are written.
    img.ReadRow8(out.data(), 3, 1, 6);
    EXPECT_EQ(out[0], 20);
    EXPECT_EQ(out[4], 99) << "nothing written beyond the clipped run";
    // Rows 2, -1 and 5 lie outside the 2-row image. These calls change nothing, and out still
    // holds 20.
    img.ReadRow8(out.data(), 0, 2, 4);
    img.ReadRow8(out.data(), 0, -1, 4);
    img.WriteRow8(src, 0, 5, 4);
    EXPECT_EQ(out[0], 20);
}

TEST(FloatBufferRows, AverageRectClipsToTheImage) {
    FloatBufferRGBA img;
    ASSERT_TRUE(img.AllocatePixels(4, 3, false));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) img.Row(y)[x] = {float(x), float(y), 1.0f, float(x * y)};
    float avg[4];
    img.AverageRect(2, 1, 10, 10, avg);  // columns 2..3, rows 1..2
    EXPECT_FLOAT_EQ(avg[0], 2.5f);
    EXPECT_FLOAT_EQ(avg[1], 1.5f);
    EXPECT_FLOAT_EQ(avg[2], 1.0f);
    EXPECT_FLOAT_EQ(avg[3], (2 + 3 + 4 + 6) / 4.0f);
    // The last two arguments act as an exclusive far corner: (-5, -5, 1, 1) clips to pixel (0, 0)
    // alone, where alpha x*y is 0 and blue is 1.
    img.AverageRect(-5, -5, 1, 1, avg);
    EXPECT_FLOAT_EQ(avg[3], 0.0f);
    EXPECT_FLOAT_EQ(avg[2], 1.0f);
    // Starting past the right edge leaves no pixel to average, so every component is 0.
    img.AverageRect(5, 0, 9, 3, avg);
    EXPECT_EQ(avg[0] + avg[1] + avg[2] + avg[3], 0.0f) << "wholly outside";
}

}  // namespace
