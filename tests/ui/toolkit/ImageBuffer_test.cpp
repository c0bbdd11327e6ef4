/*
 * Exercises ImageBuffer's allocation, its refusal of bad sizes, the opacity arithmetic of blits
 * and blends, fills, gradients, softening, halving and stretching, resource loading and rectangle
 * clipping. Many calls pass rectangles spanning the whole int range to check that they are cut
 * rather than overflowed. Filled builds the small solid buffers most cases start from.
 */
#include "ui/toolkit/ImageBuffer.h"

#include "platform/ExceptionInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Filled writes the colour exactly, alpha included, because FillRect at opacity 256 stores it as
// is.
ImageBuffer Filled(int w, int h, uint32_t colour) {
    ImageBuffer b;
    b.Allocate(w, h, false);
    b.FillRect(0, 0, w, h, colour, 256, nullptr);
    return b;
}

}  // namespace

TEST(ImageBuffer, AllocateKeepsPixelsAtTheSameSizeAndClearsOnANewOne) {
    ImageBuffer b;
    b.Allocate(5, 3, false);
    // 5 pixels × 4 bytes = 20 with no row alignment; with alignment, 6 pixels (24 bytes) are
    // rounded up to 32.
    EXPECT_EQ(b.RowBytes(), 20);
    b.SetPixel(4, 2, 0x11223344);
    b.Allocate(5, 3, true);  // same size: alignRows is not looked at
    EXPECT_EQ(b.PixelAt(4, 2), 0x11223344u);
    b.Allocate(6, 3, true);
    EXPECT_EQ(b.RowBytes(), 32);
    // A new size starts cleared, so the pixel at (5, 2) reads 0.
    EXPECT_EQ(b.PixelAt(5, 2), 0u);
    // EnsureSize only grows: the width stays 6 and the height rises to 7.
    b.EnsureSize(2, 7, false);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Height(), 7);
}

// Sizes from callers: nothing is ever allocated for a size that is not positive or whose byte count
// overflows, and the buffer is left empty.
TEST(ImageBuffer, RefusesBadSizes) {
    struct Case {
        int w, h;
        bool throws;
    } cases[] = {{0, 5, false}, {5, 0, false}, {-3, 4, false}, {4, INT_MIN, false}, {INT_MAX, 1, true},
                 {INT_MAX, INT_MAX, true}, {65536, 65536, true}, {1 << 29, 2, true}};
    for (const Case& c : cases) {
        ImageBuffer b;
        // Starts from a 2 x 2 buffer so the test shows that the old pixels are dropped, not kept.
        b.Allocate(2, 2, false);
        if (c.throws) {
            EXPECT_THROW(b.Allocate(c.w, c.h, true), App::ExceptionInfo) << c.w << "x" << c.h;
        } else {
            b.Allocate(c.w, c.h, false);
        }
        EXPECT_TRUE(b.IsEmpty());
        EXPECT_EQ(b.Width(), 0);
        EXPECT_EQ(b.Height(), 0);
        b.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xFFFFFFFF, 256, nullptr);  // draws nothing, touches nothing
    }
}

TEST(ImageBuffer, BlitOpacities) {
    const uint32_t src = 0xFF804020;
    struct Case {
        uint32_t dest;
        int opacity;
        // At opacity 128 over opaque black each channel halves, for example 0x80 × 128 / 256 =
        // 0x40; at opacity 0 the destination is untouched.
        uint32_t expected;
    } cases[] = {
        {0x00000000, 255, 0xFF804020},  // transparent destination: source colour, opaque
        {0x00000000, 128, 0x80804020},  // transparent destination: source colour at alpha 128
        {0xFF000000, 128, 0xFF402010},  // opaque destination: half way, opaque
        {0x12345678, 0, 0x12345678},    // nothing drawn
    };
    for (const Case& c : cases) {
        ImageBuffer s = Filled(2, 2, src), d = Filled(2, 2, c.dest);
        s.Blit(s.Bounds(), d, 0, 0, c.opacity, nullptr);
        EXPECT_EQ(d.PixelAt(1, 1), c.expected) << c.opacity;
    }
    ImageBuffer s = Filled(1, 1, 0x40FFFFFF), d = Filled(1, 1, 0);
    s.Blit(s.Bounds(), d, 0, 0, 256, nullptr);
    EXPECT_EQ(d.PixelAt(0, 0), 0x40FFFFFFu);  // at 256 the source's own alpha is copied
}

TEST(ImageBuffer, BlitCutsTheSourceAndMovesTheDestination) {
    ImageBuffer s;
    s.Allocate(4, 1, false);
    for (int x = 0; x < 4; ++x) s.SetPixel(x, 0, 0xFF000000u + x + 1);
    ImageBuffer d = Filled(12, 1, 0);
    // The source rect starts 5 pixels left of the source. That part is cut and the destination
    // moves right by the same 5, so source pixel 0 lands at x = 5.
    s.Blit({-5, 0, 4, 1}, d, 0, 0, 256, nullptr);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(d.PixelAt(x, 0), x >= 5 && x < 9 ? 0xFF000000u + x - 4 : 0u) << x;

    // Far-away destinations and clips never reach outside the buffer.
    const int far[] = {INT_MIN, INT_MIN + 1, -4, 11, INT_MAX - 1, INT_MAX};
    for (int x : far) {
        s.Blit({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, d, x, x, 256, nullptr);
        const Rect clip{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        s.BlendBuffer(s.Bounds(), d, x, 0, 200, &clip);
    }
}

TEST(ImageBuffer, BlendBufferUsesTheSourceAlphaAsCoverage) {
    // A source alpha of 0 covers nothing at any opacity, even 1000, which is above 256.
    for (int opacity : {1, 128, 255, 256, 1000}) {
        ImageBuffer s = Filled(1, 1, 0x00FFFFFF), d = Filled(1, 1, 0x7F102030);
        s.BlendBuffer(s.Bounds(), d, 0, 0, opacity, nullptr);
        EXPECT_EQ(d.PixelAt(0, 0), 0x7F102030u) << opacity;
    }
    ImageBuffer s = Filled(1, 1, 0x80FF0000), d = Filled(1, 1, 0xFF0000FF);
    s.BlendBuffer(s.Bounds(), d, 0, 0, 256, nullptr);
    // Alpha 0x80 red over opaque blue: each channel ends at 0x7F and the destination alpha stays
    // 0xFF.
    EXPECT_EQ(d.PixelAt(0, 0), 0xFF7F007Fu);
}

TEST(ImageBuffer, CoverageBlendOverPartlyTransparentPixels) {
    // n = 128 + ((128 × 128) >> 8) = 192; share = table[191][127] = floor(128 × 256 / 192) = 170.
    EXPECT_EQ(BlendTable()[191 * 256 + 127], 170);
    EXPECT_EQ(BlendTable()[0], 255);
    // Alpha 0xC0 is the n of 192 above; 0xA9 = 169 = floor(255 × 170 / 256) and 0x55 = 85 =
    // floor(255 × 86 / 256), the two sides of the share of 170.
    EXPECT_EQ(CoverageBlend(0x80000000, 0xFFFFFFFF, 128), 0xC0A9A9A9u);
    EXPECT_EQ(CoverageBlend(0x80FFFFFF, 0x00000000, 128), 0xC0555555u);  // floor keeps it between the two
}

TEST(ImageBuffer, FillFrameAndTint) {
    ImageBuffer b = Filled(6, 5, 0xFF00FF00);
    b.FillRect(1, 1, 3, 3, 0x00FF0000, 256, nullptr);
    EXPECT_EQ(b.PixelAt(1, 1), 0x00FF0000u);  // alpha 0 written as is
    // Opacity 255, unlike 256, blends, and the result over the green fill comes out as opaque
    // black.
    b.FillRect(0, 0, 6, 5, 0x00000000, 255, nullptr);
    EXPECT_EQ(b.PixelAt(5, 4), 0xFF000000u);
    const Rect clip{0, 0, 6, 4};
    // A 1-pixel frame, with the clip leaving out the bottom row.
    b.FrameRect({0, 0, 6, 5}, 0xFFFFFFFF, 1, 256, &clip);
    EXPECT_EQ(b.PixelAt(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(b.PixelAt(2, 2), 0xFF000000u);
    EXPECT_EQ(b.PixelAt(2, 4), 0xFF000000u);  // the bottom band lies outside the clip
    b.TintRect(0, 0, 6, 5, 0x00FF8040, 128, nullptr);
    // Tint at 128 over black: 0xFF, 0x80 and 0x40 each scale by 128/256, giving 0x7F, 0x40 and
    // 0x20, with alpha kept at 0xFF.
    EXPECT_EQ(b.PixelAt(2, 2), 0xFF7F4020u);
    // The rectangle is cut to the buffer, and the colour is written opaque although it is given
    // with alpha 0.
    b.PaintRectRGB(-10, -10, 100, 100, 0x00123456);
    EXPECT_EQ(b.PixelAt(3, 3), 0xFF123456u);
}

TEST(ImageBuffer, GradientsRampAcrossTheWholeRectEvenWhenClipped) {
    ImageBuffer b = Filled(5, 2, 0);
    const Rect clip{2, 0, 5, 2};
    b.FillHorizontalGradient(0, 0, 5, 2, {0xFF000000, 0xFFC8C8C8, true, true}, &clip);
    EXPECT_EQ(b.PixelAt(1, 0), 0u);
    // The ramp runs over the whole 5-pixel rect: x = 2 is 2/4 of the way to 0xC8 (200), giving 100
    // = 0x64; x = 1 lies outside the clip and keeps 0.
    EXPECT_EQ(b.PixelAt(2, 0), 0xFF646464u);
    EXPECT_EQ(b.PixelAt(4, 1), 0xFFC8C8C8u);
    b.FillVerticalGradient(0, 0, 5, 2, {0x00000000, 0xFF000000, false, true}, nullptr);
    EXPECT_EQ(b.PixelAt(4, 0), 0x00C8C8C8u);  // alpha shaped, colour kept
    EXPECT_EQ(b.PixelAt(4, 1), 0xFFC8C8C8u);
}

TEST(ImageBuffer, SoftenRectEdges) {
    ImageBuffer b = Filled(6, 6, 0);
    b.FillRect(1, 1, 5, 5, 0xFFFFFFFF, 256, nullptr);
    b.SoftenRect(1, 1, 5, 5, nullptr);
    auto v = [&](int x, int y) { return b.PixelAt(x, y) >> 24; };
    // Only the top row and left column are softened: the corner drops to 143 and those edges to
    // 191, while the right and bottom edges stay 255.
    EXPECT_EQ(v(1, 1), 143u);
    EXPECT_EQ(v(3, 1), 191u);
    EXPECT_EQ(v(1, 3), 191u);
    EXPECT_EQ(v(3, 3), 255u);
    EXPECT_EQ(v(4, 4), 255u);
    EXPECT_EQ(v(4, 2), 255u);
    // The colour channel drops along with alpha at the softened corner.
    EXPECT_EQ(b.PixelAt(1, 1) & 0xFF, 143u);
    EXPECT_EQ(b.PixelAt(0, 0), 0u);  // outside the rect untouched
}

TEST(ImageBuffer, HalveAndStretch) {
    struct Case {
        int w, h, ew, eh;
    } cases[] = {{3, 3, 2, 2}, {1, 1, 1, 1}, {40, 17, 20, 9}};
    for (const Case& c : cases) {
        ImageBuffer b = Filled(c.w, c.h, 0xFF808080);
        b.HalveSize(false);
        EXPECT_EQ(b.Width(), c.ew);
        EXPECT_EQ(b.Height(), c.eh);
    }
    ImageBuffer s;
    s.Allocate(2, 1, false);
    s.SetPixel(0, 0, 0xFF000000);
    s.SetPixel(1, 0, 0xFFFFFFFF);
    ImageBuffer d = Filled(4, 2, 0);
    // Doubling a 2 x 1 image to 4 x 2: each source pixel fills a 2 x 2 block, black on the left
    // and white on the right.
    d.StretchBlit(s, s.Bounds(), d.Bounds(), nullptr, false);
    EXPECT_EQ(d.PixelAt(1, 1), 0xFF000000u);
    EXPECT_EQ(d.PixelAt(2, 0), 0xFFFFFFFFu);
    // Rects spanning the whole integer range are cut, not overflowed.
    const Rect huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    d.StretchBlit(s, huge, huge, nullptr, true);
    d.StretchBlit(s, s.Bounds(), huge, &huge, false);
    d.FillHorizontalGradient(INT_MIN, INT_MIN, INT_MAX, INT_MAX, {0xFF000000, 0xFFFFFFFF, true, true}, &huge);
    d.FillVerticalGradient(INT_MIN, INT_MIN, INT_MAX, INT_MAX, {0xFF000000, 0xFFFFFFFF, true, true}, nullptr);
    d.SoftenRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, &huge);
    d.TintRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 300, nullptr);
    // Frame widths of INT_MAX and INT_MIN must also draw without going outside the buffer.
    d.FrameRect(huge, 0xFFFFFFFF, INT_MAX, 256, nullptr);
    d.FrameRect({0, 0, 4, 2}, 0xFFFFFFFF, INT_MIN, 256, nullptr);
    ImageBuffer one = Filled(1, 1, 0);
    one.StretchBlit(s, s.Bounds(), one.Bounds(), nullptr, true);  // reduction: the samples are averaged
    // The black and white samples average to 0x7F, since 127.5 rounds down.
    EXPECT_EQ(one.PixelAt(0, 0), 0xFF7F7F7Fu);
}

TEST(ImageBuffer, PixelsFromBytesAndResourceData) {
    const uint8_t data[] = {0, 0, 0, 2, 0, 0, 0, 1, 10, 20, 30, 40, 50, 60};
    ImageBuffer b;
    // Without alpha, three bytes per pixel are read and stored opaque, and the pixels land from x
    // = 1, so the width is 3.
    EXPECT_EQ(b.LoadFromResourceData(data, sizeof data, false, 0, 0, 1, 0), (Point{2, 1}));
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.PixelAt(1, 0), 0xFF0A141Eu);
    EXPECT_EQ(b.PixelAt(2, 0), 0xFF28323Cu);
    ImageBuffer given;
    given.LoadFromResourceData(data + 8, 6, true, 1, 1, 0, 0);  // a size given: no header read
    // With alpha, the four bytes 10, 20, 30 and 40 become red, green, blue and alpha 0x28.
    EXPECT_EQ(given.PixelAt(0, 0), 0x280A141Eu);
    // Data that declares more pixels than it holds, and bad positions, are refused before any write.
    const uint8_t huge[] = {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 9, 1, 2, 3};
    ImageBuffer r;
    EXPECT_THROW(r.LoadFromResourceData(huge, sizeof huge, false, 0, 0, 0, 0), App::ExceptionInfo);
    // Seven bytes are fewer than the eight a header needs, so the call throws.
    EXPECT_THROW(r.LoadFromResourceData(data, 7, false, 0, 0, 0, 0), App::ExceptionInfo);
    EXPECT_THROW(r.SetPixels(data, false, 1, 1, -1, 0), App::ExceptionInfo);
    EXPECT_THROW(r.SetPixels(data, false, 1, 1, INT_MAX, 0), App::ExceptionInfo);
    // After every refused load the buffer is still empty.
    EXPECT_TRUE(r.IsEmpty());
}

TEST(ImageBuffer, ClipCopyRects) {
    Rect source{-2, 0, 10, 3};
    int dx = 0, dy = 0;
    // Returns false while something is left to copy; the source is cut to (0, 0, 2, 2) and dx
    // moves by 2.
    EXPECT_FALSE(ImageBuffer::ClipCopyRects(source, 5, 2, dx, dy, {1, 0, 4, 4}));
    EXPECT_EQ(source, (Rect{0, 0, 2, 2}));
    EXPECT_EQ(dx, 2);
    Rect none{0, 0, 3, 3};
    // An empty clip leaves nothing to copy, so the call returns true.
    EXPECT_TRUE(ImageBuffer::ClipCopyRects(none, 5, 5, dx, dy, {}));
    Rect r{0, 0, 4, 4};
    EXPECT_TRUE(ImageBuffer::ClipRect(r, {}));
    // ClipRect against an empty rect empties r and returns true.
    EXPECT_EQ(r, Rect{});
}
