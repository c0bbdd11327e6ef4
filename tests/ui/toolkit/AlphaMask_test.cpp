/*
 * Tests that AlphaMask draws a chosen rectangle of a one-byte-per-pixel coverage strip into an
 * ImageBuffer. The colour fills the low 24 bits and the coverage, scaled by an alpha where 256 is
 * full, fills the top byte. Negative source coordinates, buffer edges and a clip rectangle all cut
 * the drawn area.
 */
#include "ui/toolkit/AlphaMask.h"

#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A strip of three 4 × 4 frames one above the other; frame f holds the value 50 (f + 1).
std::vector<uint8_t> FrameStrip() {
    // 4 columns by 12 rows, one byte each; y / 4 picks the frame, so rows 0–3 hold 50, 4–7 hold
    // 100 and 8–11 hold 150.
    std::vector<uint8_t> data(4 * 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 4; ++x) data[size_t(y * 4 + x)] = uint8_t(50 * (y / 4 + 1));
    return data;
}

TEST(AlphaMaskTest, DrawsOneFrameOfAStrip) {
    const std::vector<uint8_t> data = FrameStrip();
    const AlphaMask mask{4, 12, 4, data.data()};
    ImageBuffer b;
    b.Allocate(8, 8, false);
    // Source rows 4 to 8 are frame 1; placed at (2, 3) they fill x 2–5 and y 3–6, so (6, 6) and
    // (2, 7) lie just outside.
    mask.Draw(0, 4 * 1, 4, 4 * 1 + 4, b, 2, 3, 0xABCDEF, 256, nullptr);
    EXPECT_EQ(b.PixelAt(2, 3), 0x64ABCDEFu);  // frame 1: coverage 100
    EXPECT_EQ(b.PixelAt(5, 6), 0x64ABCDEFu);
    EXPECT_EQ(b.PixelAt(6, 6), 0u);
    EXPECT_EQ(b.PixelAt(2, 7), 0u);
}

TEST(AlphaMaskTest, NegativeSourceMovesTheDestinationAndClipsCut) {
    const std::vector<uint8_t> data = FrameStrip();
    const AlphaMask mask{4, 12, 4, data.data()};
    ImageBuffer b;
    b.Allocate(8, 8, false);
    // Source x -2 maps to destination x 0, so source columns 0–3 land on x 2–5 and x 0–1 stay
    // clear.
    mask.Draw(-2, 0, 4, 4, b, 0, 0, 0xFFFFFF, 128, nullptr);
    EXPECT_EQ(b.PixelAt(1, 0), 0u);
    EXPECT_EQ(b.PixelAt(2, 0), 0x19FFFFFFu);  // (50 × 128) >> 8
    EXPECT_EQ(b.PixelAt(5, 3), 0x19FFFFFFu);
    EXPECT_EQ(b.PixelAt(6, 0), 0u);

    ImageBuffer c;
    c.Allocate(8, 8, false);
    const Rect clip{1, 1, 3, 3};
    // Frame 0 placed at (-1, -1) would cover -1 to 2 on each axis; the clip keeps only 1 and 2.
    mask.Draw(0, 0, 4, 4, c, -1, -1, 0xFFFFFF, 256, &clip);  // also hangs over the buffer's corner
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(c.PixelAt(x, y) >> 24, (x >= 1 && x < 3 && y >= 1 && y < 3) ? 50u : 0u);
}

}  // namespace
