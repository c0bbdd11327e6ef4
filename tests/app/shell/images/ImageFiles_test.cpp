#include "app/shell/images/ImageFiles.h"
#include "support/ImageFileFixtures.h"
#include "support/TempDir.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

using namespace TestSupport;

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
    ASSERT_TRUE(MakeTiff(tiff, 3, 2, {COMPRESSION_LZW, 8, PHOTOMETRIC_RGB, true, false, true}, [](int x, int y) {
        return y == 0 ? Rgba{static_cast<uint8_t>(x * 10), 20, 30, 40} : Rgba{5, 5, 5, 200};
    }));
    ImageBuffer image;
    ImageReadInfo info;
    ASSERT_EQ(ReadImageFile(tiff, image, {}, info), ImageReadResult::kLoaded) << info.detail;
    EXPECT_EQ(info.format, kTiffImage);
    EXPECT_EQ(image.PixelAt(2, 0), 0xFF14141Eu);  // top row, A 255 over the file's alpha of 40
    EXPECT_EQ(image.PixelAt(0, 1), 0xFF050505u);

    const std::string jpeg = dir / "photo.JPG";
    WriteBytes(jpeg, MakeJpeg(16, 8, JpegLayout::kGrey, [](int, int) { return Rgba{90, 90, 90, 255}; }));
    ASSERT_EQ(ReadImageFile(jpeg, image, {}, info), ImageReadResult::kLoaded) << info.detail;
    EXPECT_EQ(info.format, kJpegImage);
    EXPECT_EQ(image.PixelAt(4, 4), 0xFF5A5A5Au);

    // A refused size and a failed read leave the target empty; the kind is known either way.
    EXPECT_EQ(ReadImageFile(jpeg, image, [](uint32_t, uint32_t) { return false; }, info), ImageReadResult::kTooLarge);
    EXPECT_EQ(info.width, 16u);
    EXPECT_TRUE(image.IsEmpty());
    WriteBytes(dir / "cut.tif", ReadBytes(tiff), 10);
    EXPECT_EQ(ReadImageFile(dir / "cut.tif", image, {}, info), ImageReadResult::kReadFailed);
    EXPECT_EQ(info.format, kTiffImage);
    EXPECT_FALSE(info.detail.empty());
    EXPECT_EQ(ReadImageFile(dir / "photo.png", image, {}, info), ImageReadResult::kUnsupportedType);
}
