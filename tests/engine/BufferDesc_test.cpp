/*
 * Pins down BufferDesc, the fixed-layout frame descriptor: its 72-byte size and field offsets, its
 * defaults, bytes per pixel per format, and row addressing. It also covers the two checks that
 * decide whether a descriptor can serve as a render destination and whether it describes a frame
 * that fits in memory.
 */
#include "core/imaging/BufferDesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

TEST(BufferDesc, DefaultsAndLayout) {
    BufferDesc d;
    EXPECT_EQ(sizeof(BufferDesc), 72u);
    EXPECT_EQ(d.format, 1);
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_EQ(d.width | d.height | d.stride | d.channelOrder | d.texture | d.reserved2, 0);
    EXPECT_EQ(d.reserved1, nullptr);
    EXPECT_EQ(d.gain, 1.0f);
    EXPECT_EQ(d.pixelAspect, 1.0f);
    EXPECT_EQ(d.rangeMin, -1000.0f);
    EXPECT_EQ(d.rangeMax, 1000.0f);
    // A record written by a separately built peer is read field for field at the fixed offsets.
    unsigned char raw[72] = {};
    const int32_t fmt = 16, w = 7, h = 5, stride = 9;
    const float gain = 0.5f;
    // format, width, height, stride and gain sit at byte offsets 0, 16, 20, 24 and 28, written in
    // host byte order.
    std::memcpy(raw + 0, &fmt, 4);
    std::memcpy(raw + 16, &w, 4);
    std::memcpy(raw + 20, &h, 4);
    std::memcpy(raw + 24, &stride, 4);
    std::memcpy(raw + 28, &gain, 4);
    BufferDesc e;
    std::memcpy(&e, raw, sizeof e);
    EXPECT_EQ(e.format, 16);
    EXPECT_EQ(e.width, 7);
    EXPECT_EQ(e.height, 5);
    EXPECT_EQ(e.stride, 9);
    EXPECT_EQ(e.gain, 0.5f);
}

TEST(BufferDesc, BytesPerPixelAndRows) {
    const int expected[18] = {3, 4, 4, 4, 6, 8, 8, 6, 8, 8, 12, 16, 16, 1, 2, 2, 4, 16};
    // Formats 0 to 17 each have their own size; any other format, below or above, counts as 4
    // bytes.
    for (int f = 0; f < 18; ++f) EXPECT_EQ(BytesPerPixel(f), expected[f]) << f;
    EXPECT_EQ(BytesPerPixel(18), 4);
    EXPECT_EQ(BytesPerPixel(-1), 4);
    std::vector<uint8_t> mem(1000);
    BufferDesc d;
    d.format = kFormatRGB16;
    d.pixels = mem.data();
    d.stride = 10;
    // Stride is counted in pixels, not bytes: with a stride of 10 and 6-byte pixels, row 3 starts
    // 3 * 10 * 6 = 180 bytes in.
    EXPECT_EQ(d.Row(3) - mem.data(), 3 * 10 * 6);
}

TEST(BufferDesc, UsableAsDestination) {
    int px = 0;
    BufferDesc d;
    d.width = 4;
    d.height = 4;
    // A destination needs positive width and height, plus either pixels with a nonzero stride or a
    // texture. A texture alone is enough, without pixels or stride.
    EXPECT_FALSE(d.UsableAsDestination()) << "neither pixels nor texture";
    d.pixels = &px;
    EXPECT_FALSE(d.UsableAsDestination()) << "pixels without stride";
    d.stride = 4;
    EXPECT_TRUE(d.UsableAsDestination());
    d.height = 0;
    EXPECT_FALSE(d.UsableAsDestination());
    BufferDesc t;
    t.width = t.height = 2;
    t.texture = 5;
    EXPECT_TRUE(t.UsableAsDestination());
}

TEST(BufferDesc, HoldsFrameRefusesInconsistentDescriptors) {
    alignas(16) static uint8_t mem[4096];
    struct Case {
        const char* what;
        int32_t format;
        void* pixels;
        int32_t w, h, stride;
        bool holds;
    };
    // Multi-byte formats reject addresses their components cannot be read at, so mem + 2 fails for
    // floats and mem + 1 for 16-bit, while 8-bit data may start anywhere. The span case multiplies
    // out to far more than memory holds and must be refused rather than wrap.
    const Case cases[] = {
        {"plain", kFormatRGBAFloat, mem, 8, 4, 8, true},
        {"padded rows", kFormatRGB8, mem, 5, 3, 7, true},
        {"odd address for bytes", kFormatRGB8, mem + 1, 5, 3, 5, true},
        {"null pixels", kFormatRGBA8, nullptr, 4, 4, 4, false},
        {"zero width", kFormatRGBA8, mem, 0, 4, 4, false},
        {"negative height", kFormatRGBA8, mem, 4, -1, 4, false},
        {"stride below width", kFormatRGBA8, mem, 8, 4, 7, false},
        {"negative stride", kFormatRGBA8, mem, 8, 4, -8, false},
        {"misaligned floats", kFormatRGBAFloat, mem + 2, 2, 2, 2, false},
        {"misaligned 16-bit", kFormatRGB16, mem + 1, 2, 2, 2, false},
        {"span beyond the address space", kFormatRGBAFloat, mem, 0x7fffffff, 0x7fffffff, 0x7fffffff, false},
    };
    for (const Case& c : cases) {
        BufferDesc d;
        d.format = c.format;
        d.pixels = c.pixels;
        d.width = c.w;
        d.height = c.h;
        d.stride = c.stride;
        EXPECT_EQ(d.HoldsFrame(), c.holds) << c.what;
    }
    // A gain that leaves no colour finite makes the descriptor impossible too.
    for (float gain : {std::nanf(""), HUGE_VALF, -HUGE_VALF, 1e38f, 65537.0f}) {
        BufferDesc d;
        d.pixels = mem;
        d.width = d.height = d.stride = 4;
        // Each refused gain is followed by -65536 on the same descriptor, to show the refusal
        // comes from the gain alone. 65537 is refused while -65536 passes.
        d.gain = gain;
        EXPECT_FALSE(d.HoldsFrame()) << gain;
        d.gain = -65536.0f;
        EXPECT_TRUE(d.HoldsFrame());
    }
    BufferDesc top;
    top.format = kFormatRGBA8;
    // 64 bytes below the top of the address space cannot hold 8 rows of 8 four-byte pixels (256
    // bytes), so the frame's end address would wrap.
    top.pixels = reinterpret_cast<void*>(UINTPTR_MAX - 63);
    top.width = top.height = top.stride = 8;
    EXPECT_FALSE(top.HoldsFrame()) << "frame would wrap past the top of memory";
}

}  // namespace
