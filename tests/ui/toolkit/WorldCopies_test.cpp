// Pixel copies between the core's 8-bit images and the drawing buffers.
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/WorldCopies.h"

#include <gtest/gtest.h>

// A padded source copies only its w pixels a row, each with its four bytes in order; a source
// without rows or pixels leaves the destination without a copy.
TEST(WorldCopies, CopyEachRowsPixelsWhateverTheRowLengths) {
    GenericWorld<Int8PixelARGB> world;
    ASSERT_TRUE(world.AllocatePixels(3, 2, true));  // rows padded to 4 pixels
    ASSERT_GT(world.rowBytes, 3 * 4);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) world.Row(y)[x].argb = 0x80000000u | static_cast<uint32_t>(y << 16 | x << 8 | 7);
        world.Row(y)[3].argb = 0xDEADBEEF;  // padding: never copied
    }
    ImageBuffer buffer;
    CopyWorldToImageBuffer(world, buffer);
    ASSERT_EQ(buffer.Width(), 3);
    ASSERT_EQ(buffer.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(buffer.PixelAt(x, y), world.Row(y)[x].argb);

    GenericWorld<Int8PixelARGB> back;
    CopyImageBufferToWorld(buffer, back);
    ASSERT_EQ(back.width, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back.Row(y)[x].argb, buffer.PixelAt(x, y));

    GenericWorld<Int8PixelARGB> empty;
    ImageBuffer none;
    CopyWorldToImageBuffer(empty, none);
    EXPECT_TRUE(none.IsEmpty());
    CopyImageBufferToWorld(none, back);  // a 0 x 0 source: the world refuses the size, nothing is copied
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.Row(0)[0].argb, buffer.PixelAt(0, 0));
}
