/*
 * Checks ReadTiffImage against files that MakeTiff writes from a coordinate pattern. Each layout
 * variant must come back as packed ARGB pixels that match the pattern. Alpha is kept or forced
 * opaque on request. Damaged, missing or size-refused files fail without printing anything or
 * touching the target image. Pattern feeds both the writer callback and the pixel checks, so
 * changing it changes both sides at once. Expected mirrors how each photometric turns a pattern
 * pixel into the colour that is read back.
 */
#include "app/shell/images/TiffReader.h"
#include "support/ImageFileFixtures.h"
#include "support/TempDir.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

constexpr int kW = 20, kH = 18;  // not a multiple of the 16 x 16 tiles

// Over the 20 x 18 grid red runs from 3 to 231 and alpha from 255 down to 179, so those casts
// never wrap. Blue masks x*y, which reaches 323.
Rgba Pattern(int x, int y) {
    return {static_cast<uint8_t>(x * 12 + 3), static_cast<uint8_t>(y * 13 + 1), static_cast<uint8_t>((x * y) & 255),
            static_cast<uint8_t>(255 - x * 4)};
}

// Packs the colour the reader should return: alpha in the top byte, then red, green and blue.
// Greyscale repeats red, palette looks up the red value, and a file without alpha reads as 255.
uint32_t Expected(const TiffLayout& layout, int x, int y) {
    const Rgba p = Pattern(x, y);
    Rgba c = p;
    if (layout.photometric == PHOTOMETRIC_MINISBLACK) c = {p.r, p.r, p.r, p.a};
    if (layout.photometric == PHOTOMETRIC_PALETTE) c = PaletteColour(p.r);
    const uint32_t a = layout.alpha ? p.a : 255u;
    return (a << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

}  // namespace

// Every common variant reads as the picture it holds, pixel for pixel, top row first.
TEST(TiffReader, EveryVariantReadsAsItsPicture) {
    const struct {
        TiffLayout layout;
        const char* name;
    } cases[] = {
        {{}, "uncompressed RGB 8"},
        {{COMPRESSION_LZW}, "LZW"},
        {{COMPRESSION_ADOBE_DEFLATE}, "Deflate"},
        {{COMPRESSION_PACKBITS}, "PackBits"},
        {{COMPRESSION_NONE, 16}, "16 bits"},
        {{COMPRESSION_LZW, 16, PHOTOMETRIC_MINISBLACK}, "greyscale 16"},
        {{COMPRESSION_NONE, 8, PHOTOMETRIC_MINISBLACK}, "greyscale 8"},
        {{COMPRESSION_PACKBITS, 8, PHOTOMETRIC_PALETTE}, "palette"},
        {{COMPRESSION_NONE, 8, PHOTOMETRIC_RGB, true}, "with alpha"},
        {{COMPRESSION_ADOBE_DEFLATE, 16, PHOTOMETRIC_RGB, true, true}, "tiled 16 with alpha"},
        {{COMPRESSION_LZW, 8, PHOTOMETRIC_RGB, false, true}, "tiled"},
        {{COMPRESSION_NONE, 8, PHOTOMETRIC_RGB, false, false, true}, "bottom row first"},
        {{COMPRESSION_LZW, 8, PHOTOMETRIC_RGB, false, true, true}, "tiled, bottom row first"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // Every case writes and then reads this one path before the next case replaces it.
        const std::string path = dir / "in.tif";
        // Associated alpha: the colour must not exceed it, or libtiff's raster clamps it.
        ASSERT_TRUE(MakeTiff(path, kW, kH, c.layout, [&](int x, int y) {
            Rgba p = Pattern(x, y);
            if (c.layout.alpha) p.r = std::min(p.r, p.a), p.g = std::min(p.g, p.a), p.b = std::min(p.b, p.a);
            return p;
        })) << c.name;
        ImageBuffer image;
        TiffReadReport report;
        // true keeps the alpha channel and {} passes no size check. report.messages is streamed so
        // that a failure shows libtiff's reason.
        ASSERT_TRUE(ReadTiffImage(path, image, true, {}, &report)) << c.name << ": " << report.messages;
        ASSERT_EQ(image.Width(), kW) << c.name;
        ASSERT_EQ(image.Height(), kH) << c.name;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint32_t want = Expected(c.layout, x, y);
                // The alpha cases are all RGB, so the expected value is rebuilt with each colour
                // capped at its alpha, as MakeTiff was given it. For example, x = 19 has alpha
                // 179, so red 231 is expected as 179.
                if (c.layout.alpha) {
                    const Rgba p = Pattern(x, y);
                    want = (uint32_t{p.a} << 24) | (uint32_t{std::min(p.r, p.a)} << 16) | (uint32_t{std::min(p.g, p.a)} << 8) | std::min(p.b, p.a);
                }
                ASSERT_EQ(image.PixelAt(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

// The image load keeps no alpha: every A byte is 255, the colours as the raster gives them.
TEST(TiffReader, WithoutAlphaEveryAByteIs255) {
    TempDir dir;
    const std::string path = dir / "alpha.tif";
    ASSERT_TRUE(MakeTiff(path, 2, 2, {COMPRESSION_NONE, 8, PHOTOMETRIC_RGB, true}, [](int x, int y) {
        return x == 0 && y == 0 ? Rgba{10, 20, 30, 40} : Rgba{1, 2, 3, 200};
    }));
    ImageBuffer kept, opaque;
    ASSERT_TRUE(ReadTiffImage(path, kept, true));
    // Pixel (0, 0) has every colour below its alpha of 40, so nothing is clamped.
    EXPECT_EQ(kept.PixelAt(0, 0), 0x280A141Eu);  // bytes 30, 20, 10, 40
    ASSERT_TRUE(ReadTiffImage(path, opaque, false));
    // With false the colours stay 10, 20, 30 and only the top byte becomes 0xFF.
    EXPECT_EQ(opaque.PixelAt(0, 0), 0xFF0A141Eu);
}

// Cut files and oversized headers fail with libtiff's reason in the report, nothing on the error
// stream, and the target untouched.
TEST(TiffReader, FailuresAreReportedNotPrinted) {
    TempDir dir;
    const std::string good = dir / "good.tif";
    // The modulo keeps Pattern inside the 20 x 18 range it was made for while filling a 64 x 64
    // image.
    ASSERT_TRUE(MakeTiff(good, 64, 64, {COMPRESSION_LZW}, [](int x, int y) { return Pattern(x % 20, y % 18); }));
    const auto bytes = ReadBytes(good);
    // Half the file gives a truncated body, and the first six bytes give a header cut short.
    WriteBytes(dir / "cut.tif", bytes, bytes.size() / 2);
    WriteBytes(dir / "stub.tif", bytes, 6);

    ImageBuffer image;
    // Each failed read must leave both this 3 x 3 size and the marked pixel as they were.
    image.Allocate(3, 3, false);
    image.SetPixel(1, 1, 0xDEADBEEF);
    for (const char* name : {"cut.tif", "stub.tif", "missing.tif"}) {
        TiffReadReport report;
        // stderr is captured around each call to show that libtiff's messages go only into the
        // report.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadTiffImage(dir / name, image, true, {}, &report)) << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
        EXPECT_FALSE(report.messages.empty()) << name;
        EXPECT_EQ(image.PixelAt(1, 1), 0xDEADBEEFu) << name;
    }

    uint32_t asked = 0;
    TiffReadReport report;
    // The callback gets the width and height and refuses them. The read then fails with
    // refusedForSize set, and the image keeps its width of 3.
    EXPECT_FALSE(ReadTiffImage(good, image, false, [&](uint32_t w, uint32_t) { asked = w; return false; }, &report));
    EXPECT_TRUE(report.refusedForSize);
    EXPECT_EQ(asked, 64u);
    EXPECT_EQ(image.Width(), 3);
}
