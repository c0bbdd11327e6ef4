#include "ofx/HostFrames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

HostImageLayout Layout(void* data, int w, int h, int rowBytes, OFX::BitDepthEnum depth,
                       OFX::PixelComponentEnum comps = OFX::ePixelComponentRGBA) {
    HostImageLayout l;
    l.data = data;
    l.bounds = {0, 0, w, h};
    l.rowBytes = rowBytes;
    l.depth = depth;
    l.components = comps;
    l.pixelAspect = 2.0;
    return l;
}

}  // namespace

TEST(HostFrames, DescriptorFromBottomUpAndTopDownImages) {
    std::vector<unsigned char> memory(4096 * 10);
    // Top-down rows: the host points at the bottom row, the last in memory; the descriptor starts at
    // the lowest address.
    unsigned char* bottom = memory.data() + 9 * 4096;
    HostImageLayout image = Layout(bottom, 256, 10, -4096, OFX::eBitDepthFloat);
    BufferDesc desc;
    bool ascending = true;
    ASSERT_TRUE(FillBufferDesc(&image, desc, ascending));
    EXPECT_FALSE(ascending);
    EXPECT_EQ(desc.pixels, memory.data());
    EXPECT_EQ(desc.format, 11);
    EXPECT_EQ(desc.stride, 4096 / 16);
    EXPECT_EQ(desc.width, 256);
    EXPECT_EQ(desc.height, 10);
    EXPECT_FLOAT_EQ(desc.pixelAspect, 2.0f);
    EXPECT_EQ(desc.gain, 1.0f);
    EXPECT_EQ(desc.rangeMin, -1000.0f);

    image = Layout(memory.data(), 512, 10, 4096, OFX::eBitDepthUShort);
    ASSERT_TRUE(FillBufferDesc(&image, desc, ascending));
    EXPECT_TRUE(ascending);
    EXPECT_EQ(desc.pixels, memory.data());
    EXPECT_EQ(desc.format, 5);
    EXPECT_EQ(desc.stride, 512);

    // A null image leaves the caller's defaults.
    BufferDesc untouched;
    EXPECT_FALSE(FillBufferDesc(nullptr, untouched, ascending));
    EXPECT_EQ(untouched.pixels, nullptr);
    EXPECT_FALSE(IsUsableFrame(untouched));
}

TEST(HostFrames, FormatCodesAndRefusedPixelSizes) {
    struct Case {
        OFX::BitDepthEnum depth;
        OFX::PixelComponentEnum components;
        int bytesPerPixel;  // what the host's image really has
        int format;         // -1: must be refused
    };
    const Case cases[] = {
        {OFX::eBitDepthUByte, OFX::ePixelComponentRGBA, 4, 1},
        {OFX::eBitDepthUShort, OFX::ePixelComponentRGBA, 8, 5},
        {OFX::eBitDepthFloat, OFX::ePixelComponentRGBA, 16, 11},
        {OFX::eBitDepthUByteBGR, OFX::ePixelComponentRGBA, 4, 3},
        {OFX::eBitDepthFloatBGR, OFX::ePixelComponentRGBA, 16, 17},
        // No format has these pixel sizes: describing them would misread the host's memory.
        {OFX::eBitDepthUShortBGR, OFX::ePixelComponentRGBA, 8, -1},
        {OFX::eBitDepthHalf, OFX::ePixelComponentRGBA, 8, -1},
        {OFX::eBitDepthUByte, OFX::ePixelComponentAlpha, 1, -1},
        {OFX::eBitDepthFloat, OFX::ePixelComponentRGB, 12, -1},
        {OFX::eBitDepthUShort, OFX::ePixelComponentAlpha, 2, -1},
        {OFX::eBitDepthCustom, OFX::ePixelComponentRGBA, 4, -1},
        {OFX::eBitDepthUByte, OFX::ePixelComponentCustom, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << "/" << c.components);
        std::vector<unsigned char> memory(static_cast<size_t>(c.bytesPerPixel) * 6 * 4);
        HostImageLayout image = Layout(memory.data(), 6, 4, c.bytesPerPixel * 6, c.depth, c.components);
        BufferDesc desc;
        bool ascending = false;
        EXPECT_EQ(CanDescribe(image), c.format >= 0);
        EXPECT_EQ(FillBufferDesc(&image, desc, ascending), c.format >= 0);
        if (c.format >= 0) {
            EXPECT_EQ(desc.format, c.format);
            EXPECT_EQ(FrameBytesPerPixel(desc.format), c.bytesPerPixel);
            EXPECT_EQ(desc.stride, 6);
        } else {
            EXPECT_EQ(desc.pixels, nullptr);
        }
    }
    // Rows shorter than the width are no frame either.
    std::vector<unsigned char> memory(64);
    HostImageLayout shortRows = Layout(memory.data(), 8, 2, 16, OFX::eBitDepthUByte);
    EXPECT_FALSE(CanDescribe(shortRows));
    EXPECT_EQ(FrameBytesPerPixel(18), 4);
}

TEST(HostFrames, CopyFrameTakesTheSmallerRowAndPixel) {
    // 100-pixel 8-bit RGBA source into an 80-pixel float destination: 80 x 4 bytes per row.
    std::vector<unsigned char> source(100 * 4 * 3), destination(80 * 16 * 3, 0xEE);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i);
    BufferDesc s, d;
    s.format = 1, s.pixels = source.data(), s.width = 100, s.height = 3, s.stride = 100;
    d.format = 11, d.pixels = destination.data(), d.width = 80, d.height = 3, d.stride = 80;
    CopyFrame(s, d);
    for (int row = 0; row < 3; ++row) {
        const unsigned char* out = destination.data() + row * 80 * 16;
        EXPECT_EQ(std::memcmp(out, source.data() + row * 400, 320), 0);
        EXPECT_EQ(out[320], 0xEE);
    }
}

TEST(HostFrames, TempBufferHoldsTheTopRowFirst) {
    // A bottom-up host image of 3 rows whose row r is filled with r.
    std::vector<unsigned char> host(2 * 4 * 3);
    for (int r = 0; r < 3; ++r) std::memset(host.data() + r * 8, r + 1, 8);
    HostImageLayout image = Layout(host.data(), 2, 3, 8, OFX::eBitDepthUByte);
    TempFrameBuffer frame;
    ASSERT_TRUE(frame.Fill(&image));
    ASSERT_TRUE(IsUsableFrame(frame));
    EXPECT_EQ(frame.stride, frame.width);
    const auto* p = static_cast<const unsigned char*>(frame.pixels);
    EXPECT_EQ(p[0], 3);   // the host's top row, highest in memory
    EXPECT_EQ(p[8], 2);
    EXPECT_EQ(p[16], 1);

    // Top-down: memory order is already top first.
    HostImageLayout topDown = Layout(host.data() + 16, 2, 3, -8, OFX::eBitDepthUByte);
    TempFrameBuffer frame2;
    ASSERT_TRUE(frame2.Fill(&topDown));
    EXPECT_EQ(static_cast<const unsigned char*>(frame2.pixels)[0], 1);

    // Same size and format: the same memory.
    void* before = frame.pixels;
    EXPECT_EQ(frame.AllocateBuffer(2, 3, 1), before);

    // An image the plug-in cannot describe gives no frame.
    HostImageLayout half = Layout(host.data(), 1, 3, 8, OFX::eBitDepthHalf);
    TempFrameBuffer frame3;
    EXPECT_FALSE(frame3.Fill(&half));
    EXPECT_FALSE(IsUsableFrame(frame3));
}

// Rows a part of a pixel apart (16-bit padded by 4 bytes) have no descriptor where they are: the
// stride counts pixels. A frame of our own takes them row by row, in either order, and gives them
// back without touching the padding; the modal session's frame is one too.
TEST(HostFrames, PaddedRowsGoThroughAFrameOfOurOwn) {
    constexpr int kW = 3, kH = 4, kRow = kW * 8 + 4;
    std::vector<unsigned char> host(kH * kRow, 0xCD);
    for (int r = 0; r < kH; ++r) std::memset(host.data() + r * kRow, 10 + r, kW * 8);
    const HostImageLayout padded = Layout(host.data(), kW, kH, kRow, OFX::eBitDepthUShort);
    EXPECT_TRUE(CanDescribe(padded));
    EXPECT_FALSE(DescribableInPlace(padded));
    BufferDesc desc;
    bool ascending = false;
    EXPECT_FALSE(FillBufferDesc(&padded, desc, ascending));

    for (const bool rowsAscending : {false, true}) {
        SCOPED_TRACE(rowsAscending);
        TempFrameBuffer frame;
        ASSERT_TRUE(frame.Fill(&padded, rowsAscending));
        ASSERT_TRUE(frame.HoldsFrame());
        EXPECT_EQ(frame.Row(0)[0], rowsAscending ? 10 : 13);  // host row 0 is the bottom one
        EXPECT_EQ(frame.Row(3)[kW * 8 - 1], rowsAscending ? 13 : 10);

        std::vector<unsigned char> out(kH * kRow, 0xCD);
        const HostImageLayout target = Layout(out.data(), kW, kH, kRow, OFX::eBitDepthUShort);
        frame.CopyOut(target, rowsAscending);
        EXPECT_EQ(out, host);
    }

    // Pixels copied and cleared by position, across row orders and row lengths, never the padding.
    std::vector<unsigned char> topDown(kH * (kW * 8), 0);
    const HostImageLayout plain = Layout(topDown.data() + (kH - 1) * kW * 8, kW, kH, -kW * 8, OFX::eBitDepthUShort);
    CopyHostPixels(padded, plain);
    for (int y = 0; y < kH; ++y) EXPECT_EQ(HostRow(plain, y)[5], 10 + y) << y;
    ClearHostPixels(padded);
    for (int r = 0; r < kH; ++r) {
        EXPECT_EQ(host[r * kRow + kW * 8 - 1], 0) << r;
        EXPECT_EQ(host[r * kRow + kW * 8], 0xCD) << r;
    }
}
