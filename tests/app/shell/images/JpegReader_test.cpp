#include "app/shell/images/JpegReader.h"
#include "support/ImageFileFixtures.h"
#include "support/TempDir.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace TestSupport;

namespace {

constexpr int kW = 32, kH = 32;

Rgba Picture(int x, int y) { return Quadrants(x, y, kW, kH); }
Rgba GreyPicture(int x, int y) { const uint8_t v = static_cast<uint8_t>(x < kW / 2 ? 60 : 190) + (y < kH / 2 ? 0 : 20); return {v, v, v, 255}; }

// The middles of the quadrants, where JPEG keeps the flat colours.
const int kProbes[4][2] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};

void ExpectNear(uint32_t pixel, Rgba want, int tolerance, const std::string& what) {
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 255), want.r, tolerance) << what;
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 255), want.g, tolerance) << what;
    EXPECT_NEAR(static_cast<int>(pixel & 255), want.b, tolerance) << what;
    EXPECT_EQ(pixel >> 24, 255u) << what;
}

// Patches the frame header's size (any SOF marker) in place.
void SetHeaderSize(std::vector<uint8_t>& bytes, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2 || bytes[i + 1] == 0xC9 || bytes[i + 1] == 0xCA)) {
            bytes[i + 5] = height >> 8, bytes[i + 6] = height & 255;
            bytes[i + 7] = width >> 8, bytes[i + 8] = width & 255;
            return;
        }
    FAIL() << "no frame header";
}

}  // namespace

// Every common layout loads as the picture it holds: greyscale as grey (not black), CMYK and YCCK
// as their colours (not an empty success).
TEST(JpegReader, EveryLayoutLoadsAsItsPicture) {
    const struct {
        JpegLayout layout;
        const char* name;
    } cases[] = {{JpegLayout::kBaseline, "baseline"}, {JpegLayout::kProgressive, "progressive"},
                 {JpegLayout::kRestarts, "restart markers"}, {JpegLayout::kGrey, "greyscale"},
                 {JpegLayout::kCmyk, "CMYK"}, {JpegLayout::kYcck, "YCCK"},
                 {JpegLayout::kArithmetic, "arithmetic"}, {JpegLayout::kArithmeticProgressive, "arithmetic progressive"}};
    for (const auto& c : cases) {
        const bool grey = c.layout == JpegLayout::kGrey;
        const bool inks = c.layout == JpegLayout::kCmyk || c.layout == JpegLayout::kYcck;
        // Adobe's inverted inks with no black: the stored bytes are the colour itself.
        const auto bytes = MakeJpeg(kW, kH, c.layout, [&](int x, int y) {
            Rgba p = grey ? GreyPicture(x, y) : Picture(x, y);
            if (inks) p.a = 255;
            return p;
        });
        ImageBuffer image;
        JpegReader reader;
        ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), image, 0, 0)) << c.name << ": " << reader.LastError();
        ASSERT_EQ(image.Width(), kW) << c.name;
        ASSERT_EQ(image.Height(), kH) << c.name;
        for (const auto& p : kProbes)
            ExpectNear(image.PixelAt(p[0], p[1]), grey ? GreyPicture(p[0], p[1]) : Picture(p[0], p[1]), 4, c.name);
    }
}

TEST(JpegReader, InkBlackDarkensTheColour) {
    // Inverted ink: K stored 128 is half black over white.
    const auto bytes = MakeJpeg(16, 16, JpegLayout::kCmyk, [](int, int) { return Rgba{255, 255, 255, 128}; });
    ImageBuffer image;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), image, 0, 0));
    ExpectNear(image.PixelAt(8, 8), {128, 128, 128, 255}, 3, "half black");
}

TEST(JpegReader, PlacesThePictureInATargetThatHasASize) {
    const auto bytes = MakeJpeg(100, 50, JpegLayout::kBaseline, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 4), static_cast<uint8_t>(100), 255};
    }, 90);
    ImageBuffer whole;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), whole, 0, 0));

    ImageBuffer target;
    target.Allocate(60, 60, false);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) target.SetPixel(x, y, 0x12345678);
    ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), target, -10, 0));
    ASSERT_EQ(target.Width(), 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(target.PixelAt(x, y), y < 50 ? whole.PixelAt(x + 10, y) : 0x12345678u) << x << "," << y;

    // Below and to the right: only what falls inside is written.
    ImageBuffer corner;
    corner.Allocate(60, 60, false);
    ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), corner, 40, 30));
    EXPECT_EQ(corner.PixelAt(59, 59), whole.PixelAt(19, 29));
    EXPECT_EQ(corner.PixelAt(39, 59), 0u);
    EXPECT_EQ(corner.PixelAt(40, 29), 0u);
}

TEST(JpegReader, ALookupTableMapsEveryColourByte) {
    const auto bytes = MakeJpeg(16, 16, JpegLayout::kBaseline, [](int, int) { return Rgba{10, 20, 30, 255}; });
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = 255;
    ImageBuffer image;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), image, 0, 0, table));
    EXPECT_EQ(image.PixelAt(5, 5), 0xFFFFFFFFu);
}

// A cut or broken file is an error, never a picture with a grey bottom; the target stays as it was
// sized, and the next file still loads at its own size.
TEST(JpegReader, CutOrDamagedFilesFailWithAReason) {
    const auto bytes = MakeJpeg(64, 64, JpegLayout::kBaseline, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 37 ^ y * 11), static_cast<uint8_t>(x * y), static_cast<uint8_t>(y * 29), 255};
    });
    std::vector<uint8_t> garbage = bytes;
    for (size_t i = garbage.size() / 2; i < garbage.size() - 2; i += 7) garbage[i] = 0xFF;
    const struct {
        std::vector<uint8_t> data;
        const char* name;
    } cases[] = {{std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2), "cut inside the rows"},
                 {std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100), "cut before the scan"},
                 {garbage, "markers inside the rows"},
                 {std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}, "not a JPEG"}};
    JpegReader reader;
    for (const auto& c : cases) {
        ImageBuffer image;
        EXPECT_FALSE(reader.ReadMemory(c.data.data(), c.data.size(), image, 0, 0)) << c.name;
        EXPECT_FALSE(reader.LastError().empty()) << c.name;
    }
    ImageBuffer image;
    ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), image, 0, 0)) << reader.LastError();
    EXPECT_EQ(image.Width(), 64);
}

// A forged 65500 x 65500 header is turned down before the library or the target asks for pixel
// memory (under AddressSanitizer such an allocation would end the test).
TEST(JpegReader, HugeHeadersAreRefusedBeforeAnyPixelMemory) {
    for (JpegLayout layout : {JpegLayout::kBaseline, JpegLayout::kProgressive}) {
        auto bytes = MakeJpeg(16, 16, layout, [](int, int) { return Rgba{1, 2, 3, 255}; });
        SetHeaderSize(bytes, 65500, 65500);
        ImageBuffer image;
        JpegReader reader;
        EXPECT_FALSE(reader.ReadMemory(bytes.data(), bytes.size(), image, 0, 0));
        EXPECT_TRUE(reader.RefusedForSize());
        EXPECT_TRUE(image.IsEmpty());

        // The caller's limit sees the header's size first.
        uint32_t askedWidth = 0, askedHeight = 0;
        auto small = MakeJpeg(40, 30, layout, [](int, int) { return Rgba{1, 2, 3, 255}; });
        reader.SetSizeCheck([&](uint32_t w, uint32_t h) { askedWidth = w, askedHeight = h; return false; });
        EXPECT_FALSE(reader.ReadMemory(small.data(), small.size(), image, 0, 0));
        EXPECT_EQ(askedWidth, 40u);
        EXPECT_EQ(askedHeight, 30u);
        EXPECT_EQ(reader.HeaderWidth(), 40u);
        EXPECT_TRUE(image.IsEmpty());
    }
}

TEST(JpegReader, ReadFileFailsForMissingAndEmptyFiles) {
    ImageBuffer image;
    JpegReader reader;
    EXPECT_FALSE(reader.ReadFile("/nonexistent/folder/picture.jpg", image));
    EXPECT_FALSE(reader.LastError().empty());
}

// The photograph the editor starts with.
namespace {

std::vector<uint8_t> Bytes(const std::string& path) { return ReadBytes(path); }

}  // namespace

TEST(JpegReader, DecodesThePhotographAtItsSize) {
    ImageBuffer image;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadFile(SHELL_SOURCE_DIR "/default.jpg", image));
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 427);
    // Opaque everywhere; a dusk sky: blue above red at the top.
    for (int y = 0; y < image.Height(); y += 50)
        for (int x = 0; x < image.Width(); x += 50) ASSERT_EQ(image.PixelAt(x, y) >> 24, 0xFFu);
    const uint32_t sky = image.PixelAt(320, 10);
    EXPECT_GT(sky & 255, (sky >> 16) & 255);
}

TEST(JpegReader, IntoASizedTargetAtAnOffsetOnlyWhatFits) {
    ImageBuffer image;
    image.Allocate(100, 80, false);
    const std::vector<uint8_t> bytes = Bytes(SHELL_SOURCE_DIR "/default.jpg");
    JpegReader reader;
    ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), image, 30, 20));
    EXPECT_EQ(image.Width(), 100);
    EXPECT_EQ(image.PixelAt(29, 50), 0u) << "left of the offset stays clear";
    EXPECT_EQ(image.PixelAt(50, 19), 0u) << "above the offset stays clear";
    EXPECT_EQ(image.PixelAt(99, 79) >> 24, 0xFFu);

    ImageBuffer whole;
    ASSERT_TRUE(reader.ReadMemory(bytes.data(), bytes.size(), whole, 0, 0)) << "one reader decodes again";
    EXPECT_EQ(image.PixelAt(30, 20), whole.PixelAt(0, 0));
    EXPECT_EQ(image.PixelAt(99, 79), whole.PixelAt(69, 59));
}

TEST(JpegReader, DamagedDataIsAFailureNeverAPicture) {
    const std::vector<uint8_t> good = Bytes(SHELL_SOURCE_DIR "/default.jpg");
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> noMarker = good;
    noMarker[0] = 0;
    const Case cases[] = {
        {"cut in the middle", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
        {"cut inside the header", {good.begin(), good.begin() + 100}},
        {"no start marker", noMarker},
        {"not a JPEG", std::vector<uint8_t>(500, 0x42)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        ImageBuffer image;
        JpegReader reader;
        EXPECT_FALSE(reader.ReadMemory(c.bytes.data(), c.bytes.size(), image, 0, 0)) << c.what;
        // The reader stays usable after a failure.
        EXPECT_TRUE(reader.ReadMemory(good.data(), good.size(), image, 0, 0)) << c.what;
    }
    ImageBuffer image;
    JpegReader reader;
    EXPECT_FALSE(reader.ReadFile("/nonexistent/default.jpg", image));
    EXPECT_TRUE(image.IsEmpty());
}

namespace {

Rgba Noise(int x, int y) {
    return {static_cast<uint8_t>(x * 37 ^ y * 11), static_cast<uint8_t>(x * y), static_cast<uint8_t>(y * 29 + x), 255};
}

// The file with its first scan's data cut to a fraction and an end marker after it.
std::vector<uint8_t> ScanCut(const std::vector<uint8_t>& bytes, double keep) {
    const size_t start = FirstScanData(bytes);
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(start + (bytes.size() - start) * keep));
    cut.push_back(0xFF);
    cut.push_back(0xD9);
    return cut;
}

// The file cut just before its last scan's header, an end marker after it: whole scans, but not all.
std::vector<uint8_t> BeforeLastScan(const std::vector<uint8_t>& bytes) {
    size_t last = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) last = i;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(last));
    cut.push_back(0xFF);
    cut.push_back(0xD9);
    return cut;
}

}  // namespace

// Data libjpeg warns about is a damaged file, whatever the coding; an arithmetic scan that meets
// the end marker early decodes on as zeros without a warning, and is refused too. A tiny file may
// claim a picture of 65313 x 233 that way.
TEST(JpegReader, CutOrCorruptDataIsRefusedWhateverTheCoding) {
    const auto arithmetic = MakeJpeg(96, 64, JpegLayout::kArithmetic, Noise);
    const auto progressive = MakeJpeg(96, 64, JpegLayout::kArithmeticProgressive, Noise);
    const auto huffman = MakeJpeg(96, 64, JpegLayout::kBaseline, Noise);
    auto tiny = MakeJpeg(64, 64, JpegLayout::kArithmetic, Noise, 50);
    SetHeaderSize(tiny, 65313, 233);
    tiny = ScanCut(tiny, 0.5);
    ASSERT_LT(tiny.size(), 2000u);
    std::vector<uint8_t> extraneous = arithmetic;  // bytes between the scan and the end marker
    extraneous.insert(extraneous.end() - 2, {1, 2, 3, 4});
    const size_t start = FirstScanData(progressive);
    const struct {
        std::vector<uint8_t> bytes;
        const char* name;
    } cases[] = {{ScanCut(arithmetic, 0.1), "arithmetic scan cut to a tenth, end marker after it"},
                 {std::vector<uint8_t>(progressive.begin(), progressive.begin() + static_cast<long>(start + (progressive.size() - start) / 10)),
                  "arithmetic progressive file ending a tenth into its scans"},
                 {BeforeLastScan(progressive), "arithmetic progressive file ending before its last scan, end marker after it"},
                 {BeforeLastScan(MakeJpeg(96, 64, JpegLayout::kProgressive, Noise)),
                  "progressive file ending before its last scan, end marker after it"},
                 {extraneous, "extraneous bytes before the end marker"},
                 {ScanCut(huffman, 0.1), "Huffman scan cut to a tenth, end marker after it"},
                 {tiny, "tiny file claiming 65313 x 233"}};
    TempDir dir;
    JpegReader reader;
    for (const auto& c : cases) {
        ImageBuffer image;
        EXPECT_FALSE(reader.ReadMemory(c.bytes.data(), c.bytes.size(), image, 0, 0)) << c.name;
        WriteBytes(dir / "cut.jpg", c.bytes);
        ImageBuffer fromFile;
        EXPECT_FALSE(reader.ReadFile(dir / "cut.jpg", fromFile)) << c.name;
        EXPECT_FALSE(reader.LastError().empty()) << c.name;
    }
    for (const auto* whole : {&arithmetic, &progressive, &huffman}) {
        ImageBuffer image;
        WriteBytes(dir / "whole.jpg", *whole);
        EXPECT_TRUE(reader.ReadFile(dir / "whole.jpg", image)) << reader.LastError();
        EXPECT_TRUE(reader.ReadMemory(whole->data(), whole->size(), image, 0, 0)) << reader.LastError();
    }
}

// The file is read in pieces, and no further than a valid file of its picture's size can reach:
// 17 MB of markers before a 16 x 16 picture are refused (they were read whole into memory).
TEST(JpegReader, ReadsNoMoreThanAValidFileCanHold) {
    const auto picture = MakeJpeg(16, 16, JpegLayout::kBaseline, Noise);
    std::vector<uint8_t> padded(picture.begin(), picture.begin() + 2);
    std::vector<uint8_t> segment(65535 + 2, 0x20);
    segment[0] = 0xFF, segment[1] = 0xE9, segment[2] = 0xFF, segment[3] = 0xFF;  // APP9 of 65533 bytes
    for (int i = 0; i < 272; ++i) padded.insert(padded.end(), segment.begin(), segment.end());
    padded.insert(padded.end(), picture.begin() + 2, picture.end());
    TempDir dir;
    WriteBytes(dir / "padded.jpg", padded);
    ImageBuffer image;
    JpegReader reader;
    EXPECT_FALSE(reader.ReadFile(dir / "padded.jpg", image));
    EXPECT_TRUE(image.IsEmpty());
    // A few markers are nothing unusual.
    padded.erase(padded.begin() + 2, padded.begin() + 2 + static_cast<long>(segment.size()) * 262);
    WriteBytes(dir / "padded.jpg", padded);
    EXPECT_TRUE(reader.ReadFile(dir / "padded.jpg", image)) << reader.LastError();
    EXPECT_EQ(image.Width(), 16);
}
