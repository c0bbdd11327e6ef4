// The sample picture's size from each source, the fallback, and the sample looks built on it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "StreamBytes.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/SampleLook.h"

namespace {

using Image = SampleImage::Image;

// A reader that makes a w x h picture of a gradient, or throws, whatever the file holds.
SampleImage::PictureReader FakeReader(int w, int h, bool fails = false) {
    // The reader ignores the path: with fails set it throws a long, otherwise it fills a w x h
    // picture with red from the low byte of x, blue from the low byte of y and full alpha. A
    // picture it cannot allocate counts as a failed read.
    return [=](const std::string&, Image& target) {
        if (fails) throw 42L;
        if (!target.AllocatePixels(w, h, false)) return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) target.Row(y)[x].argb = 0xFF000000u | static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF));
        return true;
    };
}

bool AllZero(const Image& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Row(y)[x].argb != 0) return false;
    return true;
}

}  // namespace

// Whatever the source, Load must not throw, must leave folderPath as set, and must give a 120-wide
// picture. A source it rejects leaves the 120 x 90 all-zero fallback.
TEST(SampleImage, SizeFollowsTheSourceAndFallsBackToBlack) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;
        SampleImage::PictureReader jpeg;
        int width, height;
        bool black;
    } cases[] = {
        {"300 x 200 jpeg: halved once, then stretched", "sample.jpg", {1}, FakeReader(300, 200), 120, 80, false},
        {"240 x 180: halved to exactly 120", "sample.jpg", {1}, FakeReader(240, 180), 120, 90, false},
        {"a jpeg whose reader throws", "sample.jpg", {1}, FakeReader(0, 0, true), 120, 90, true},
        {"a jpeg that does not decode", "sample.jpg", {1}, FakeReader(0, 0), 120, 90, true},
        {"raw of 32400 bytes", "sample.raw", std::vector<uint8_t>(32400, 200), {}, 120, 90, false},
        {"raw of 32401 bytes", "sample.raw", std::vector<uint8_t>(32401, 200), {}, 120, 90, true},
        {"an empty jpeg does not count", "sample.jpg", {}, FakeReader(300, 200), 120, 90, true},
        {"no file", nullptr, {}, {}, 120, 90, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.file) WriteWholeFile(folder.File(c.file), c.bytes);
        SampleImage sample;
        sample.SetProgramFolder(folder.Path().string());
        // Each case gets a fresh SampleImage in a fresh folder, so no picture carries over from
        // the row before.
        sample.SetReaders(c.jpeg, {});
        EXPECT_NO_THROW(sample.Load(false)) << c.what;
        EXPECT_EQ(sample.image.width, c.width) << c.what;
        EXPECT_EQ(sample.image.height, c.height) << c.what;
        EXPECT_EQ(AllZero(sample.image), c.black) << c.what;
        EXPECT_EQ(sample.folderPath, folder.Path().string()) << c.what;
    }
}

TEST(SampleImage, RawPixelsAreOpaqueInFileOrder) {
    TempFolder folder;
    std::vector<uint8_t> raw(32400);
    // The first three bytes become red 10 (0x0A), green 20 (0x14) and blue 30 (0x1E) of the
    // top-left pixel, with alpha forced to 0xFF.
    raw[0] = 10, raw[1] = 20, raw[2] = 30;
    WriteWholeFile(folder.File("sample.raw"), raw);
    SampleImage sample;
    sample.SetProgramFolder(folder.Path().string());
    sample.Load(false);
    EXPECT_EQ(sample.image.Row(0)[0].argb, 0xFF0A141Eu);
    // The last pixel's bytes are zero, yet it still reads as opaque black, not as the all-zero
    // fallback value.
    EXPECT_EQ(sample.image.Row(89)[119].argb, 0xFF000000u);
}

// The current frame is the ungraded source (the input view): the graded display image, black here,
// never shows in the sample.
TEST(SampleImage, CurrentFrameIsHalvedByTheShownSize) {
    TempFolder folder;
    Pipeline pipeline;
    struct Case {
        int w, h;
        double aspect;
        int width, height;
    } cases[] = {{1920, 1080, 1.0, 120, 68}, {1920, 1080, 2.0, 120, 34}, {100, 100, 1.0, 120, 90}};
    for (const Case& c : cases) {
        {
            // The braces release the lock before SetPixelAspect and Load run.
            CriticalSectionLock lock(pipeline.displayLock);
            FloatBufferRGBA& source = pipeline.viewImages[Pipeline::kInputView];
            ASSERT_TRUE(source.AllocatePixels(c.w, c.h, false));
            ASSERT_TRUE(pipeline.displayImage.AllocatePixels(c.w, c.h, false));
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) {
                    source.Row(y)[x] = {0.5f, 0.25f, 1.0f, 1.0f};
                    pipeline.displayImage.Row(y)[x] = {0.0f, 0.0f, 0.0f, 1.0f};
                }
        }
        pipeline.SetPixelAspect(c.aspect);
        SampleImage sample;
        sample.SetProgramFolder(folder.Path().string());
        sample.Load(true);
        EXPECT_EQ(sample.image.width, c.width) << c.w << " x " << c.h << " at " << c.aspect;
        EXPECT_EQ(sample.image.height, c.height) << c.w << " x " << c.h << " at " << c.aspect;
        if (c.w >= 120) {
            const uint32_t argb = sample.image.Row(10)[10].argb;
            // 0.25 of 255 rounds to 0x40 green and 1.0 to 0xFF blue. Red, at 127.5, may land on
            // 127 or 128, hence the tolerance below.
            EXPECT_EQ(argb & 0xFF00FFFFu, 0xFF0040FFu);  // alpha, green and blue exact
            EXPECT_NEAR(static_cast<int>(argb >> 16 & 0xFF), 128, 1);
        }
    }
}

TEST(SampleImage, SampleLooksCarryTheLookAndAskOnce) {
    TempFolder folder;
    Pipeline pipeline;
    SampleImage sample;
    sample.SetProgramFolder(folder.Path().string());
    PipelineScope::ToolList tools;
    for (ToolId id : {ToolId('expo'), ToolId('satu'), ToolId('cont')}) tools.push_back(CreateTool(id));
    tools[1]->bypassed = true;
    LookPreset::PresetFile look;
    look.inputTool = static_cast<PipelineScope::IOBase*>(CreateTool('cini'));
    // Flags 1 | 4 with a 'cini' input tool make the first file. The second is written with flag 1
    // after ReleaseIOTools, so it holds no input tool.
    ASSERT_TRUE(look.Write(XFileSpec(folder.File("cin.vu5")), 1 | 4, tools, nullptr, nullptr, nullptr, nullptr, 0, 1.0));
    look.ReleaseIOTools();
    ASSERT_TRUE(look.Write(XFileSpec(folder.File("plain.vu5")), 1, tools, nullptr, nullptr, nullptr, nullptr, 0, 1.0));

    const XFileSpec cin(folder.File("cin.vu5")), plain(folder.File("plain.vu5"));
    std::unique_ptr<SampleLook::Builder> a(sample.BuildSampleLook(&cin)), b(sample.BuildSampleLook(&plain));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(sample.image.width, 120);  // made on demand
    EXPECT_EQ(a->inputToolId, ToolId('cini'));
    ASSERT_TRUE(a->inputTool);
    EXPECT_EQ(a->inputTool->toolId, ToolId('cini'));
    EXPECT_EQ(b->inputTool, nullptr);
    EXPECT_EQ(b->tools.size(), 3u);
    // The bypass set on the middle tool before writing survives the round trip through the file.
    EXPECT_TRUE(b->tools[1]->bypassed);
    EXPECT_EQ(b->thumbnailFlags, 6);
    EXPECT_EQ(b->thumbnail.width, 120);
    EXPECT_TRUE(b->RequestThumbnail());
    // A second request before the first is served is refused: each builder asks for its thumbnail
    // once.
    EXPECT_FALSE(b->RequestThumbnail());
    // The pending request is withdrawn before b is destroyed at the end of the test.
    pipeline.CancelThumbnail(b.get());
    const std::unique_ptr<PipelineScope::ToolBase> copy(b->Clone());
    EXPECT_EQ(copy->toolId, ToolId('look'));
    // The clone keeps the 'look' id but starts with no thumbnail flags and no tools.
    EXPECT_EQ(copy->thumbnailFlags, 0);
    EXPECT_TRUE(static_cast<SampleLook::Builder&>(*copy).tools.empty());
}
