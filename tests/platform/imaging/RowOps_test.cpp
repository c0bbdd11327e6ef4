/*
 * Tests the per-row pixel conversions: float to 8-bit and 16-bit with rounding to nearest even and
 * saturation, the way back, copies between three and four channels, and an in-place colour matrix.
 * The counts passed are pixels, not values, so nine values make three pixels.
 */
#include "platform/imaging/RowOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(RowOps, EightBitScalingRoundsToNearestEvenAndSaturates) {
    // 0.5 / 255 steps land exactly on ties: 127.5 -> 128 (even), 2.5 -> 2, 3.5 -> 4.
    const std::vector<float> in = {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, kNaN, 2.5f / 255.0f, 3.5f / 255.0f, 0.2f};
    // NaN and negatives give 0, values above 1 saturate at 255, and 0.2 * 255 = 51.
    const std::vector<int> want = {0, 0, 128, 255, 255, 0, 2, 4, 51};
    // Three spare bytes of 0xAA after the nine outputs catch any write past the three pixels.
    std::vector<uint8_t> out(in.size() + 3, 0xAA);
    std::vector<float> src = in;
    Imaging::Scale32fTo8uC3(src.data(), out.data(), static_cast<int>(in.size() / 3));
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i], want[i]) << "value " << in[i];
    EXPECT_EQ(out[in.size()], 0xAA) << "wrote past the row";

    const uint8_t bytes[6] = {0, 1, 128, 254, 255, 51};
    float back[6];
    Imaging::Scale8uTo32fC3(bytes, back, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], bytes[i] / 255.0f);
    EXPECT_EQ(back[4], 1.0f);
}

TEST(RowOps, SixteenBitConversionRoundsToNearestEvenAndSaturates) {
    const std::vector<float> in = {-5.0f, 0.5f, 1.5f, 2.5f, 65534.6f, 65535.4f, 70000.0f, kNaN, 32767.5f};
    // 65534.6 and 65535.4 both round to 65535, 70000 saturates, and 32767.5 ties to the even
    // 32768.
    const std::vector<int> want = {0, 0, 2, 2, 65535, 65535, 65535, 0, 32768};
    std::vector<uint16_t> out(in.size());
    Imaging::Convert32fTo16uC3(in.data(), out.data(), 3);
    for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i], want[i]) << "value " << in[i];
    const uint16_t words[3] = {0, 40000, 65535};
    float wide[3];
    Imaging::Convert16uTo32fC3(words, wide, 1);
    EXPECT_EQ(wide[1], 40000.0f);
    EXPECT_EQ(wide[2], 65535.0f);
}

TEST(RowOps, ChannelCopiesLeaveAlphaAlone) {
    const float c4[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    float c3[6];
    Imaging::CopyC4ToC3(c4, c3, 2);
    EXPECT_EQ(std::vector<float>(c3, c3 + 6), (std::vector<float>{1, 2, 3, 5, 6, 7}));
    float back[8] = {0, 0, 0, -1, 0, 0, 0, -2};
    Imaging::CopyC3ToC4(c3, back, 2);
    // The fourth value of each pixel keeps -1 and -2, since CopyC3ToC4 writes only the first
    // three.
    EXPECT_EQ(std::vector<float>(back, back + 8), (std::vector<float>{1, 2, 3, -1, 5, 6, 7, -2}));
    Imaging::CopyFloat(back, back, 8);  // the same row in and out is allowed
    EXPECT_EQ(back[7], -2.0f);
    Imaging::ZeroFloat(back, 4);
    EXPECT_EQ(std::vector<float>(back, back + 5), (std::vector<float>{0, 0, 0, 0, 5}));
}

TEST(RowOps, ColorTwistWritesColourOnlyAndWorksInPlace) {
    const float t[3][4] = {{1, 0, 0, 0.5f}, {0.25f, 0.5f, 0.25f, 0}, {0, 0, 2, -1}};
    float px[8] = {1, 2, 3, 0.75f, -1, 0, 1, 9};
    Imaging::ColorTwistC4(px, px, 2, t);
    // Each row of t weights R, G and B and adds its fourth entry. For the first pixel, R = 1 + 0.5
    // = 1.5 and B = 2 * 3 - 1 = 5. G = 0.25 + 1 + 0.75 = 2 uses the original R, not the new 1.5.
    // Alpha 0.75 and 9 stay as they were.
    EXPECT_EQ(std::vector<float>(px, px + 8), (std::vector<float>{1.5f, 2.0f, 5.0f, 0.75f, -0.5f, 0.0f, 1.0f, 9.0f}));
}

}  // namespace
