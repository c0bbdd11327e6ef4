/*
 * Tests the image-file entry points: the choice of format from a file name for reading and for
 * saving, ReadImageFile's loading of TIFF and JPEG into an ImageBuffer, and the way it reports
 * refusals through a result and a fault kind. Fixtures write files into a temporary folder. Some
 * are built byte by byte, and some are damaged by overwriting or cutting them. FIFO reads run in a
 * child process, so a read that blocks ends in a timed-out report instead of hanging the test.
 */
#include "app/shell/images/ImageFiles.h"
#include "support/ChildProcess.h"
#include "support/ImageFileFixtures.h"
#include "support/TempDir.h"
#include "ui/toolkit/ImageBuffer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace TestSupport;

// Only an all-lower or all-upper extension counts, and the name must have at least two characters
// before the dot: "a.jpg" gives 0 while "ab.jpg" gives JPEG. Text after the extension
// ("photo.jpeg.bak") also gives 0.
TEST(ImageFiles, TheExtensionRuleIsExactAndCaseSensitive) {
    const struct {
        const char* path;
        uint32_t format;
    } cases[] = {{"/pictures/photo.JPG", kJpegImage}, {"/pictures/photo.Jpg", 0},  {"/pictures/scan.tiff", kTiffImage},
                 {"a.jpg", 0},                        {"ab.jpg", kJpegImage},        {"x.jpeg", kJpegImage},
                 {"photo.TIFF", kTiffImage},          {"photo.Tiff", 0},             {"photo.tif", kTiffImage},
                 {"photo.png", 0},                    {"photo.jpeg.bak", 0},         {"photojpg", 0}};
    for (const auto& c : cases) EXPECT_EQ(ImageFileFormat(c.path), c.format) << c.path;
}

// A save writes only the format the name says; the hint serves names without any extension.
TEST(ImageFiles, ASaveNeverWritesAnotherFormatThanTheNameSays) {
    // The hint is used only when the name has no extension. "/out/out.tif" with a JPEG hint still
    // saves TIFF, and "/out.d/picture" takes its hint because its dot is in the folder name. The
    // constant and the four-character code select the same format.
    const struct {
        const char* path;
        uint32_t hint, format;
    } cases[] = {{"/out/out.png", kTiffImage, 0},          {"/out/out.png", 0, 0},
                 {"/out/picture", kTiffImage, kTiffImage},  {"/out/picture", 'TIF ', kTiffImage},
                 {"/out.d/picture", 'JPG ', kJpegImage},    {"/out/picture", 0, 0},
                 {"/out/picture", 'PNG ', 0},               {"/out/out.tif", kJpegImage, kTiffImage},
                 {"/out/out.x", kJpegImage, 0}};
    for (const auto& c : cases) EXPECT_EQ(ImageSaveFormat(c.path, c.hint), c.format) << c.path << " hint " << c.hint;
}

TEST(ImageFiles, ReadsOpaquePicturesTopRowFirst) {
    TempDir dir;
    const std::string tiff = dir / "scan.tiff";
    // An LZW RGB file with alpha whose rows are stored bottom first, so PixelAt(x, 0) matching the
    // y == 0 colour shows that the reader puts the rows back in order.
    ASSERT_TRUE(MakeTiff(tiff, 3, 2, {COMPRESSION_LZW, 8, PHOTOMETRIC_RGB, true, false, true}, [](int x, int y) {
        return y == 0 ? Rgba{static_cast<uint8_t>(x * 10), 20, 30, 40} : Rgba{5, 5, 5, 200};
    }));
    ImageBuffer image;
    ImageReadInfo info;
    ASSERT_EQ(ReadImageFile(tiff, image, {}, info), ImageReadResult::kLoaded) << info.detail;
    EXPECT_EQ(info.format, kTiffImage);
    // x = 2 gives R = 20 = 0x14, G = 20 = 0x14 and B = 30 = 0x1E.
    EXPECT_EQ(image.PixelAt(2, 0), 0xFF14141Eu);  // top row, A 255 over the file's alpha of 40
    EXPECT_EQ(image.PixelAt(0, 1), 0xFF050505u);

    const std::string jpeg = dir / "photo.JPG";
    WriteBytes(jpeg, MakeJpeg(16, 8, JpegLayout::kGrey, [](int, int) { return Rgba{90, 90, 90, 255}; }));
    ASSERT_EQ(ReadImageFile(jpeg, image, {}, info), ImageReadResult::kLoaded) << info.detail;
    EXPECT_EQ(info.format, kJpegImage);
    // 90 = 0x5A in every channel, since grey passes through JPEG's flat blocks.
    EXPECT_EQ(image.PixelAt(4, 4), 0xFF5A5A5Au);

    // A refused size and a failed read leave the target empty; the kind is known either way.
    EXPECT_EQ(ReadImageFile(jpeg, image, [](uint32_t, uint32_t) { return false; }, info), ImageReadResult::kTooLarge);
    EXPECT_EQ(info.width, 16u);
    EXPECT_TRUE(image.IsEmpty());
    // The cut copy keeps only its first 10 bytes. Its name still makes the format TIFF, and the
    // read fails with a detail.
    WriteBytes(dir / "cut.tif", ReadBytes(tiff), 10);
    EXPECT_EQ(ReadImageFile(dir / "cut.tif", image, {}, info), ImageReadResult::kReadFailed);
    EXPECT_EQ(info.format, kTiffImage);
    EXPECT_FALSE(info.detail.empty());
    // photo.png does not exist, but the unsupported extension is reported, so the name is judged
    // before any file is opened.
    EXPECT_EQ(ReadImageFile(dir / "photo.png", image, {}, info), ImageReadResult::kUnsupportedType);
}

namespace {

// A 24 x 20 TIFF of four strips, and the byte ranges of its strips.
std::vector<uint8_t> StripedTiff(const std::string& path, uint16_t compression, std::vector<std::pair<uint64_t, uint64_t>>& strips) {
    // The pixels vary by row and column, so no strip compresses to a trivial run.
    EXPECT_TRUE(MakeTiff(path, 24, 20, {compression}, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 12), static_cast<uint8_t>(x ^ y), 255};
    }));
    // The file is reopened with libtiff to learn where each strip lies. The offset and count
    // arrays belong to libtiff and are copied before TIFFClose frees them.
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets);
    TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts);
    strips.clear();
    for (uint32_t i = 0; i < TIFFNumberOfStrips(tif); ++i) strips.emplace_back(offsets[i], counts[i]);
    TIFFClose(tif);
    return ReadBytes(path);
}

// An uncompressed 8-bit RGB TIFF as many writers lay it out: its directory first, then the strips
// (libtiff writes the directory last), so a cut keeps the directory.
std::vector<uint8_t> DirectoryFirstTiff(int width, int height, int rowsPerStrip) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) { out.push_back(v & 255), out.push_back((v >> 8) & 255); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    const uint32_t strips = static_cast<uint32_t>((height + rowsPerStrip - 1) / rowsPerStrip);
    // For 24 x 20 with 5 rows per strip: 4 strips, bitsAt = 8 + 2 + 120 + 4 = 134, offsetsAt =
    // 140, countsAt = 156, dataAt = 172 and stripBytes = 360.
    const uint32_t entries = 10, bitsAt = 8 + 2 + entries * 12 + 4, offsetsAt = bitsAt + 6, countsAt = offsetsAt + 4 * strips;
    const uint32_t dataAt = countsAt + 4 * strips, stripBytes = static_cast<uint32_t>(width * 3 * rowsPerStrip);
    // Little-endian header with TIFF's 42, and the directory at offset 8.
    out = {'I', 'I', 42, 0};
    u32(8);
    u16(entries);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) { u16(tag), u16(type), u32(count), u32(value); };
    // TIFF tags in the ascending order the format requires: width, height, bits per sample,
    // compression 1 (none), photometric 2 (RGB), strip offsets, 3 samples, rows per strip, strip
    // byte counts and planar configuration 1 (chunky). Type 3 is SHORT and type 4 is LONG.
    entry(256, 4, 1, static_cast<uint32_t>(width));
    entry(257, 4, 1, static_cast<uint32_t>(height));
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, strips, offsetsAt);
    entry(277, 3, 1, 3);
    entry(278, 4, 1, static_cast<uint32_t>(rowsPerStrip));
    entry(279, 4, strips, countsAt);
    entry(284, 3, 1, 1);
    // A zero next-directory offset ends the file after one image.
    u32(0);
    u16(8), u16(8), u16(8);
    for (uint32_t i = 0; i < strips; ++i) u32(dataAt + i * stripBytes);
    for (uint32_t i = 0; i < strips; ++i) {
        // The last strip holds only the rows left, for example 20 - 3 x 5 = 5.
        const int rows = std::min(rowsPerStrip, height - static_cast<int>(i) * rowsPerStrip);
        u32(static_cast<uint32_t>(width * 3 * rows));
    }
    for (int i = 0; i < width * height * 3; ++i) out.push_back(static_cast<uint8_t>(i * 7));
    return out;
}

}  // namespace

// A TIFF libtiff reports an error in is refused, even where its raster reader would go on past the
// damage: strips after the first broken, or the file cut short.
TEST(ImageFiles, ATiffDamagedAfterItsFirstStripIsRefused) {
    TempDir dir;
    std::vector<std::pair<uint64_t, uint64_t>> strips;
    std::vector<uint8_t> lzw = StripedTiff(dir / "lzw.tif", COMPRESSION_LZW, strips);
    ASSERT_GE(strips.size(), 3u);
    // Overwriting the whole second strip with 0xFF breaks LZW decoding there while the first strip
    // still decodes.
    for (uint64_t i = 0; i < strips[1].second; ++i) lzw[strips[1].first + i] = 0xFF;
    WriteBytes(dir / "broken.tif", lzw);
    const std::vector<uint8_t> plain = DirectoryFirstTiff(24, 20, 5);
    WriteBytes(dir / "plain.tif", plain);
    // 60% of 1612 bytes is 967, which keeps the directory and the first two 360-byte strips and
    // leaves the third strip partial.
    WriteBytes(dir / "cut.tif", plain, plain.size() * 6 / 10);
    for (const char* name : {"broken.tif", "cut.tif"}) {
        ImageBuffer image;
        ImageReadInfo info;
        EXPECT_EQ(ReadImageFile(dir / name, image, {}, info), ImageReadResult::kReadFailed) << name;
        EXPECT_EQ(info.fault, ImageFault::kDamaged) << name;
        EXPECT_FALSE(info.detail.empty()) << name;
        EXPECT_TRUE(image.IsEmpty()) << name;
    }
    ImageBuffer image;
    ImageReadInfo info;
    // The uncut file loads, so the two refusals come from the damage alone.
    EXPECT_EQ(ReadImageFile(dir / "plain.tif", image, {}, info), ImageReadResult::kLoaded) << info.detail;
}

// A FIFO (or any name that is no regular file) is refused at once, never waited on.
TEST(ImageFiles, ANameThatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempDir dir;
    for (const char* name : {"pipe.jpg", "pipe.tif"}) {
        ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
        // The child reports 'r' only for kReadFailed with kNotAFile. The parent waits at most
        // 20000 for that byte, so a read that blocks on the writerless FIFO shows up as a failure
        // instead of a hang.
        ChildProcess reader([&](int report) {
            ImageBuffer image;
            ImageReadInfo info;
            const bool refused = ReadImageFile(dir / name, image, {}, info) == ImageReadResult::kReadFailed &&
                                 info.fault == ImageFault::kNotAFile;
            ChildProcess::Report(report, refused ? 'r' : 'x');
            return 0;
        });
        EXPECT_EQ(reader.Read(20000), 'r') << name << ": the read waited on the FIFO or was not refused";
    }
    ImageBuffer image;
    ImageReadInfo info;
    // A folder that carries a JPEG extension is also kNotAFile, while a name that does not exist
    // is kMissing.
    std::filesystem::create_directory(dir / "folder.jpeg");
    EXPECT_EQ(ReadImageFile(dir / "folder.jpeg", image, {}, info), ImageReadResult::kReadFailed);
    EXPECT_EQ(info.fault, ImageFault::kNotAFile);
    EXPECT_EQ(ReadImageFile(dir / "missing.tif", image, {}, info), ImageReadResult::kReadFailed);
    EXPECT_EQ(info.fault, ImageFault::kMissing);
}
