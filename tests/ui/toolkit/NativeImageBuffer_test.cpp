#include "ui/toolkit/NativeImageBuffer.h"

#include "platform/window/HeadlessWindow.h"
#include "ui/toolkit/WindowContext.h"

#include <gtest/gtest.h>

TEST(NativeImageBuffer, PresentRectShiftsANegativeSourceOriginIntoPlace) {
    NativeImageBuffer buffer;
    buffer.Allocate(4, 3, true);
    EXPECT_EQ(buffer.RowBytes(), 16);  // never padded: a row is what the window takes
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) buffer.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y * 16 + x));
    Platform::HeadlessWindow window(6, 5);
    WindowContext context(&window, 1, 0);
    buffer.PresentRect(-2, -1, 4, 3, 0, 0, &context);  // the 2 × 2 visible part lands at (2, 1) plus the origin
    auto at = [&](int x, int y) { return window.Frame()[static_cast<size_t>(y * 6 + x)] & 0xFFFFFF; };
    EXPECT_EQ(at(3, 1), 0x00u);
    EXPECT_EQ(at(4, 2), 0x11u);
    EXPECT_EQ(at(5, 2), 0u);  // cut to the asked width
    EXPECT_EQ(at(2, 1), 0u);
    buffer.PresentRect(3, 2, 100, 100, 0, 0, &context);
    EXPECT_EQ(at(1, 0), 0x23u);
    EXPECT_EQ(at(2, 0), 0u);
    buffer.PresentRect(4, 0, 1, 1, 0, 4, &context);  // nothing left of the source
    EXPECT_EQ(at(1, 4), 0u);
    buffer.Free();
    buffer.Present(0, 0, &context);  // an empty buffer shows nothing
}
