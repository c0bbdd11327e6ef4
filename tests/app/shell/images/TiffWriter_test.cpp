#include "app/shell/images/JpegWriter.h"
#include "app/shell/images/TiffWriter.h"
#include "FailingWrites.h"
#include "platform/fs/FileIO.h"
#include "support/ImageFileFixtures.h"
#include "support/TempDir.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

using namespace TestSupport;

namespace {

struct TiffFile {
    TIFF* tif;
    explicit TiffFile(const std::string& path) : tif(TIFFOpen(path.c_str(), "r")) {}
    ~TiffFile() { if (tif) TIFFClose(tif); }
    uint32_t Tag(uint32_t tag) const {
        uint32_t v32 = 0;
        uint16_t v16 = 0;
        if (tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_IMAGELENGTH || tag == TIFFTAG_ROWSPERSTRIP) {
            TIFFGetField(tif, tag, &v32);
            return v32;
        }
        TIFFGetFieldDefaulted(tif, tag, &v16);
        return v16;
    }
};

}  // namespace

// (-0.1, 0.5, 1.2) in each kind: 8-bit 0, 127, 255; 16-bit 0, 32767, 65535; float 0, 0.5, 1. The
// file is an uncompressed three-sample RGB TIFF, top row first, that libtiff reads back.
TEST(TiffWriter, EachKindWritesItsSamples) {
    FloatBufferRGBA image;
    ASSERT_TRUE(image.AllocatePixels(3, 2, false));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) image.Row(y)[x] = y == 0 ? FloatPixelRGBA{-0.1f, 0.5f, 1.2f, 0.5f} : FloatPixelRGBA{0.25f, 0.0f, 1.0f, 1.0f};
    TempDir dir;
    const struct {
        int kind;
        uint16_t bits, format;
        double want[3];
    } cases[] = {{kTiff8Bit, 8, SAMPLEFORMAT_UINT, {0, 128, 255}},  // rounded to nearest, ties to even
                 {kTiff16Bit, 16, SAMPLEFORMAT_UINT, {0, 32768, 65535}},
                 {kTiffFloat, 32, SAMPLEFORMAT_IEEEFP, {0.0, 0.5, 1.0}}};
    for (const auto& c : cases) {
        const std::string path = dir / ("out" + std::to_string(c.kind) + ".tif");
        std::string errors;
        ASSERT_TRUE(WriteTiffImage(path, image, c.kind, &errors)) << errors;
        TiffFile file(path);
        ASSERT_TRUE(file.tif);
        EXPECT_EQ(file.Tag(TIFFTAG_IMAGEWIDTH), 3u);
        EXPECT_EQ(file.Tag(TIFFTAG_IMAGELENGTH), 2u);
        EXPECT_EQ(file.Tag(TIFFTAG_SAMPLESPERPIXEL), 3u);
        EXPECT_EQ(file.Tag(TIFFTAG_BITSPERSAMPLE), c.bits);
        EXPECT_EQ(file.Tag(TIFFTAG_SAMPLEFORMAT), c.format);
        EXPECT_EQ(file.Tag(TIFFTAG_COMPRESSION), COMPRESSION_NONE);
        EXPECT_EQ(file.Tag(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_RGB);
        EXPECT_EQ(file.Tag(TIFFTAG_ORIENTATION), ORIENTATION_TOPLEFT);
        EXPECT_EQ(file.Tag(TIFFTAG_PLANARCONFIG), PLANARCONFIG_CONTIG);
        std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(file.tif)));
        ASSERT_EQ(TIFFReadScanline(file.tif, row.data(), 0, 0), 1);
        for (int s = 0; s < 3; ++s) {
            double got = 0;
            if (c.kind == kTiff8Bit) got = row[6 + s];
            if (c.kind == kTiff16Bit) got = reinterpret_cast<const uint16_t*>(row.data())[6 + s];
            if (c.kind == kTiffFloat) got = reinterpret_cast<const float*>(row.data())[6 + s];
            EXPECT_EQ(got, c.want[s]) << "kind " << c.kind << " sample " << s;
        }
        ASSERT_EQ(TIFFReadScanline(file.tif, row.data(), 1, 0), 1);
        if (c.kind == kTiff8Bit) {
            EXPECT_EQ(row[0], 64);  // the second row stays second
        }
    }

    if (!ToolInstalled("tiffinfo")) GTEST_SKIP() << "tiffinfo is not installed (Debian libtiff-tools): files were read with libtiff only";
    int status = 0;
    const std::string info = RunTool("tiffinfo '" + (dir / "out2.tif") + "' 2>&1", status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_NE(info.find("Bits/Sample: 32"), std::string::npos) << info;
    EXPECT_NE(info.find("IEEE floating point"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 3"), std::string::npos) << info;
    EXPECT_NE(info.find("Compression Scheme: None"), std::string::npos) << info;
}

// A write that fails leaves no file (missing folder) or the old one (full disk), and no stray file.
TEST(TiffWriter, AFailedWriteLeavesTheTargetUntouched) {
    FloatBufferRGBA image;
    ASSERT_TRUE(image.AllocatePixels(256, 256, false));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) image.Row(y)[x] = {x / 255.0f, y / 255.0f, 0.5f, 1.0f};
    TempDir dir;
    std::string errors;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteTiffImage(dir / "missing/out.tif", image, kTiff8Bit, &errors));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    const std::string path = dir / "keep.tif";
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    WriteBytes(path, old);
    {
        FileSizeLimit limit(8192);
        EXPECT_FALSE(WriteTiffImage(path, image, kTiff16Bit, &errors));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

namespace {

// Both writers, as the editor's save calls them: true on success, the system's error code in error.
bool SaveAs(const std::string& path, const FloatBufferRGBA& image, int& error) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0) {
        JpegWriter writer(image);
        const bool written = writer.Write(path, 90, image.width, image.height);
        error = writer.LastErrorCode();
        return written;
    }
    std::string messages;
    return WriteTiffImage(path, image, kTiff8Bit, &messages, &error);
}

size_t EntriesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace

// A read-only file is not replaced: the save fails with the permission error and leaves it as it
// was, for any user (as a read-only attribute does); a folder that cannot be written fails alike.
TEST(ImageSaves, AReadOnlyFileIsRefusedAndKept) {
    FloatBufferRGBA image;
    ASSERT_TRUE(image.AllocatePixels(4, 4, false));
    TempDir dir;
    for (const char* name : {"kept.jpg", "kept.tif"}) {
        const std::string path = dir / name;
        WriteBytes(path, {'o', 'l', 'd'});
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        int error = 0;
        EXPECT_FALSE(SaveAs(path, image, error)) << name;
        EXPECT_EQ(error, EACCES) << name;
        EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'})) << name;
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_write,
                  std::filesystem::perms::none) << name;
    }
    EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no temporary file is left";

    // Nor is a name that is no regular file, or a cycle of links, written through.
    ASSERT_EQ(mkfifo((dir / "pipe.tif").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop-b.jpg", dir / "loop-a.jpg");
    std::filesystem::create_symlink("loop-a.jpg", dir / "loop-b.jpg");
    const struct {
        const char* name;
        int error;
    } refused[] = {{"pipe.tif", FileIO::kNotAFile}, {"loop-a.jpg", ELOOP}};
    for (const auto& c : refused) {
        int error = 0;
        EXPECT_FALSE(SaveAs(dir / c.name, image, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.tif"));
    EXPECT_EQ(EntriesIn(dir.Path()), 5u) << "no temporary file is left";
}

// Through a symbolic link the file it leads to is replaced, by a new file beside that file; the
// link stays a link, and a chain of links is followed to its end.
TEST(ImageSaves, ALinkStaysALinkAndItsFileIsReplaced) {
    FloatBufferRGBA image;
    ASSERT_TRUE(image.AllocatePixels(4, 4, false));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.Row(y)[x] = {1.0f, 0.0f, 0.0f, 1.0f};
    TempDir links, files;
    for (const char* name : {"photo.jpg", "scan.tif"}) {
        const std::string target = files / name, link = links / name, chain = links / (std::string("via-") + name);
        WriteBytes(target, {'o', 'l', 'd'});
        std::filesystem::create_symlink(target, link);
        std::filesystem::create_symlink(name, chain);  // relative, to the link beside it
        int error = 0;
        ASSERT_TRUE(SaveAs(chain, image, error)) << name << " " << error;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(chain)) << name;
        EXPECT_EQ(std::filesystem::read_symlink(link), target) << name;
        EXPECT_GT(ReadBytes(target).size(), 3u) << name << ": the file the links lead to holds the picture";
    }
    EXPECT_EQ(EntriesIn(links.Path()), 4u);
    EXPECT_EQ(EntriesIn(files.Path()), 2u) << "no temporary file is left beside the targets";
    // A link that leads to a name not there yet makes that file.
    std::filesystem::create_symlink(files / "new.tif", links / "new.tif");
    int error = 0;
    EXPECT_TRUE(SaveAs(links / "new.tif", image, error));
    EXPECT_TRUE(std::filesystem::is_regular_file(files / "new.tif"));
    EXPECT_TRUE(std::filesystem::is_symlink(links / "new.tif"));
}
