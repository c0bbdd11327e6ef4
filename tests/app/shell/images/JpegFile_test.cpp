#include "app/shell/images/JpegReader.h"
#include "app/shell/images/JpegWriter.h"
#include "FailingWrites.h"
#include "support/ImageFileFixtures.h"
#include "support/TempDir.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace TestSupport;

namespace {

// Three flat grey blocks of 8 x 8 (grey survives the colour conversion exactly), then a colour block.
void FillBlocks(FloatBufferRGBA& image, const float greys[3]) {
    ASSERT_TRUE(image.AllocatePixels(32, 8, false));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            const float v = x < 24 ? greys[x / 8] : 0.0f;
            image.Row(y)[x] = x < 24 ? FloatPixelRGBA{v, v, v, 0.3f} : FloatPixelRGBA{0.8f, 0.2f, 0.4f, 1.0f};
        }
}

size_t FilesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

}  // namespace

// Floats become bytes as v x 255 in single precision, clamped and rounded to nearest as the engine
// writes them: -0.5, 0.5 and 1.7 give 0, 128 and 255; the file reads back with libjpeg (and with djpeg where installed).
TEST(JpegFile, WritesTheDisplayImageThatReadsBack) {
    TempDir dir;
    FloatBufferRGBA image;
    const float greys[3] = {-0.5f, 0.5f, 1.7f};
    FillBlocks(image, greys);
    const std::string path = dir / "out.jpg";
    JpegWriter writer(image);
    ASSERT_TRUE(writer.Write(path, 100, image.width, image.height)) << writer.LastError();

    ImageBuffer back;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadFile(path, back)) << reader.LastError();
    ASSERT_EQ(back.Width(), 32);
    ASSERT_EQ(back.Height(), 8);
    EXPECT_EQ(back.PixelAt(3, 3) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(back.PixelAt(11, 3) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(back.PixelAt(19, 3) & 0xFFFFFF, 0xFFFFFFu);
    const uint32_t colour = back.PixelAt(28, 4);
    EXPECT_NEAR(static_cast<int>((colour >> 16) & 255), 204, 6);
    EXPECT_NEAR(static_cast<int>((colour >> 8) & 255), 51, 6);
    EXPECT_NEAR(static_cast<int>(colour & 255), 102, 6);
    EXPECT_EQ(FilesIn(dir.Path()), 1u) << "no temporary file stays beside the picture";

    if (!ToolInstalled("djpeg")) GTEST_SKIP() << "djpeg is not installed (Debian libjpeg-turbo-progs): the file was read with libjpeg only";
    int status = 0;
    const std::string ppm = RunTool("djpeg -pnm '" + path + "'", status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(ppm.rfind("P6\n32 8\n255\n", 0), 0u) << ppm.substr(0, 20);
    const size_t pixels = ppm.size() - 32 * 8 * 3;
    EXPECT_EQ(static_cast<uint8_t>(ppm[pixels + (3 * 32 + 11) * 3]), 128);
}

// A write that fails (missing folder, a full disk) leaves the target as it was and no stray file.
TEST(JpegFile, AFailedWriteLeavesTheTargetUntouched) {
    TempDir dir;
    FloatBufferRGBA image;
    ASSERT_TRUE(image.AllocatePixels(512, 512, false));
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            image.Row(y)[x] = {static_cast<float>((x * 7919 + y * 104729) % 1000) / 1000.0f, static_cast<float>(x % 17) / 17.0f,
                               static_cast<float>(y % 23) / 23.0f, 1.0f};
    JpegWriter writer(image);
    EXPECT_FALSE(writer.Write(dir / "missing/out.jpg", 100, 512, 512));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    const std::string path = dir / "keep.jpg";
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    WriteBytes(path, old);
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(writer.Write(path, 100, 512, 512));
    }
    EXPECT_FALSE(writer.LastError().empty());
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}
