#include "app/shell/images/JpegReader.h"

#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
