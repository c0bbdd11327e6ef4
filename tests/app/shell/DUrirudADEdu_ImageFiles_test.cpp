#include "EditorFixture.h"

#include "app/shell/images/ImageFiles.h"
#include "app/shell/images/JpegReader.h"
#include "support/ImageFileFixtures.h"
#include "support/Photographs.h"
#include "ui/toolkit/ImageBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

using namespace TestSupport;

// The editor's image files without its window: message boxes then go to the error stream, and a
// picture handed to the (not started) render thread stays pending with FrameEvent set.
namespace {

struct ImageEditor : HeadlessEditor {
    TempDir dir;
    ImageEditor() { app.GetPipeline().SetRenderMethod(1, false); }

    bool PictureHandedOver() { return app.GetRenderThread().Event(RenderThread::FrameEvent).Wait(0); }

    // What LoadImageFile or SaveImageFile shows, as the error stream receives it.
    template <class Action>
    std::string Shown(Action action) {
        testing::internal::CaptureStderr();
        action();
        return testing::internal::GetCapturedStderr();
    }

    void SetDisplayImage(float r, float g, float b) {
        Pipeline& pipeline = app.GetPipeline();
        CriticalSectionLock hold(pipeline.displayLock);
        ASSERT_TRUE(pipeline.displayImage.AllocatePixels(16, 8, false));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) pipeline.displayImage.Row(y)[x] = {r, g, b, 1.0f};
    }
};

const std::string kTypeText = "The file could not be opened because it is not one of the supported types (JPEG or TIFF).";
const std::string kLoadingText = "Sorry, an error occurred while attempting to read the image file.";
const std::string kFormatText = "Sorry, the file could not be saved in the requested format.";

std::vector<uint8_t> SizedJpeg(uint16_t width, uint16_t height) {
    auto bytes = MakeJpeg(16, 16, JpegLayout::kProgressive, [](int, int) { return Rgba{1, 2, 3, 255}; });
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC2) {
            bytes[i + 5] = height >> 8, bytes[i + 6] = height & 255, bytes[i + 7] = width >> 8, bytes[i + 8] = width & 255;
            break;
        }
    return bytes;
}

}  // namespace

// The processor's limit is a pixel count, and the message says so; it goes to PendingMessage when
// nothing may be shown.
TEST(EditorImageFiles, TheProcessorLimitIsAPixelCount) {
    ImageEditor e;
    EXPECT_TRUE(e.app.CheckImageSize(4096, 4096, false));
    EXPECT_TRUE(e.app.CheckImageSize(8192, 2048, false));
    EXPECT_TRUE(e.app.CheckImageSize(65536, 256, false));
    EXPECT_FALSE(e.app.CheckImageSize(65536, 65536, false));  // the product, taken in 64 bits
    EXPECT_FALSE(e.app.CheckImageSize(4097, 4096, false));
    EXPECT_EQ(e.app.GetRenderThread().TakePendingMessage(),
              "The image can't be opened because it is too large (image is 4097 x 4096 pixels, 16781312 in all; at most "
              "16777216 pixels can be opened).");
    const std::string shown = e.Shown([&] { EXPECT_FALSE(e.app.CheckImageSize(4097, 4096, true)); });
    EXPECT_NE(shown.find("(image is 4097 x 4096 pixels"), std::string::npos) << shown;
    EXPECT_EQ(e.app.GetRenderThread().TakePendingMessage(), "");
}

// Failures are shown (or stay silent), hand nothing to the render thread, and leave the picture and
// look as they were; the kind of file the load began to read is kept.
TEST(EditorImageFiles, FailedLoadsHandNothingOver) {
    ImageEditor e;
    WriteBytes(e.dir / "photo.Jpg", MakeJpeg(8, 8, JpegLayout::kBaseline, [](int, int) { return Rgba{1, 2, 3, 255}; }));
    const auto good = MakeJpeg(64, 64, JpegLayout::kBaseline, [](int x, int y) { return Rgba{static_cast<uint8_t>(x * y), 9, 9, 255}; });
    WriteBytes(e.dir / "cut.jpg", good, good.size() / 2);
    WriteBytes(e.dir / "huge.jpg", SizedJpeg(65500, 65500));
    WriteBytes(e.dir / "big.JPEG", SizedJpeg(4097, 4096));

    EXPECT_EQ(e.Shown([&] { e.app.LoadImageFile(e.dir / "photo.Jpg", true); }), kTypeText + "\n");
    EXPECT_EQ(e.Shown([&] { e.app.LoadImageFile("a.jpg", true); }), kTypeText + "\n");
    EXPECT_EQ(e.app.LoadedImageType(), 0u);
    EXPECT_EQ(e.Shown([&] { e.app.LoadImageFile(e.dir / "photo.Jpg", false); }), "");

    const std::string cut = e.Shown([&] { e.app.LoadImageFile(e.dir / "cut.jpg", true); });
    EXPECT_EQ(cut.rfind(kLoadingText, 0), 0u) << cut;
    EXPECT_GT(cut.size(), kLoadingText.size() + 1) << "the decoder's reason follows the text";
    EXPECT_EQ(e.app.LoadedImageType(), kJpegImage);

    // Too large, silently: the message waits for the idle pass; no pixel memory was taken.
    EXPECT_EQ(e.Shown([&] { e.app.LoadImageFile(e.dir / "big.JPEG", false); }), "");
    EXPECT_NE(e.app.GetRenderThread().TakePendingMessage().find("image is 4097 x 4096 pixels"), std::string::npos);
    EXPECT_EQ(e.Shown([&] { e.app.LoadImageFile(e.dir / "huge.jpg", false); }), "");
    EXPECT_NE(e.app.GetRenderThread().TakePendingMessage().find("image is 65500 x 65500 pixels"), std::string::npos);
    EXPECT_FALSE(e.PictureHandedOver());

    WriteBytes(e.dir / "good.jpg", good);
    EXPECT_EQ(e.Shown([&] { e.app.LoadImageFile(e.dir / "good.jpg", true); }), "");
    EXPECT_TRUE(e.PictureHandedOver());
}

// A picture handed over while the one before it waits is refused, and the refusal is said: shown when
// asked, else left for the idle pass. The waiting picture stays.
TEST(EditorImageFiles, ARefusedHandOverIsReported) {
    ImageEditor e;
    const auto good = MakeJpeg(16, 8, JpegLayout::kBaseline, [](int, int) { return Rgba{9, 9, 9, 255}; });
    WriteBytes(e.dir / "good.jpg", good);
    EXPECT_EQ(e.Shown([&] { e.app.LoadImageFile(e.dir / "good.jpg", true); }), "");
    ASSERT_TRUE(e.PictureHandedOver());
    const std::string shown = e.Shown([&] { e.app.LoadImageFile(e.dir / "good.jpg", true); });
    EXPECT_EQ(shown.rfind("Sorry, unable to open the image file.", 0), 0u) << shown;
    EXPECT_EQ(e.Shown([&] { e.app.LoadImageFile(e.dir / "good.jpg", false); }), "");
    EXPECT_EQ(e.app.GetRenderThread().TakePendingMessage().rfind("Sorry, unable to open the image file.", 0), 0u);
    EXPECT_TRUE(e.PictureHandedOver());
}

// Saving writes the display image in the format the name says; after a TIFF load a ".png" name is
// refused rather than given TIFF bytes. The hint serves a name without an extension.
TEST(EditorImageFiles, SavesOnlyInTheFormatTheNameSays) {
    ImageEditor e;
    ASSERT_TRUE(MakeTiff(e.dir / "in.tif", 4, 4, {}, [](int, int) { return Rgba{10, 20, 30, 255}; }));
    e.app.LoadImageFile(e.dir / "in.tif", true);
    ASSERT_EQ(e.app.LoadedImageType(), kTiffImage);
    e.SetDisplayImage(0.5f, 0.25f, 1.0f);

    EXPECT_EQ(e.Shown([&] { e.app.SaveImageFile(e.app.LoadedImageType(), e.dir / "out.png"); }), kFormatText + "\n");
    EXPECT_FALSE(std::filesystem::exists(e.dir / "out.png"));

    EXPECT_EQ(e.Shown([&] { e.app.SaveImageFile(0, e.dir / "out.tif"); }), "");
    EXPECT_EQ(e.Shown([&] { e.app.SaveImageFile(0, e.dir / "out.jpg"); }), "");
    EXPECT_EQ(e.Shown([&] { e.app.SaveImageFile(e.app.LoadedImageType(), e.dir / "picture"); }), "");
    for (const char* name : {"out.tif", "picture"}) {
        TIFF* tif = TIFFOpen((e.dir / name).c_str(), "r");
        ASSERT_TRUE(tif) << name;
        uint8_t row[16 * 3];
        ASSERT_EQ(TIFFReadScanline(tif, row, 0, 0), 1);
        // 127.5 and 63.75 round to nearest, as the screen and the engine do.
        EXPECT_EQ(row[0], 128);
        EXPECT_EQ(row[1], 64);
        EXPECT_EQ(row[2], 255);
        TIFFClose(tif);
    }
    ImageBuffer back;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadFile(e.dir / "out.jpg", back));
    EXPECT_EQ(back.Width(), 16);
    EXPECT_NEAR(static_cast<int>((back.PixelAt(4, 4) >> 16) & 255), 128, 3);

    // Nothing rendered yet: an error, and the old file stays.
    {
        Pipeline& pipeline = e.app.GetPipeline();
        CriticalSectionLock hold(pipeline.displayLock);
        pipeline.displayImage.FreePixels();
    }
    const auto before = ReadBytes(e.dir / "out.tif");
    const std::string shown = e.Shown([&] { e.app.SaveImageFile(0, e.dir / "out.tif"); });
    EXPECT_EQ(shown.rfind("Sorry, an error occurred while attempting to write the image file.", 0), 0u) << shown;
    EXPECT_EQ(ReadBytes(e.dir / "out.tif"), before);
}

// Every name the file system takes saves (the new file beside it has a short name of its own), and a
// folder gone before the write is said as such.
TEST(EditorImageFiles, EveryLegalNameSavesAndAVanishedFolderIsSaid) {
    ImageEditor e;
    e.SetDisplayImage(0.5f, 0.25f, 1.0f);
    for (const char* extension : {".tif", ".jpg"}) {
        const std::string name = std::string(255 - std::strlen(extension), 'p') + extension;
        EXPECT_EQ(e.Shown([&] { e.app.SaveImageFile(0, e.dir / name); }), "") << extension;
        EXPECT_TRUE(std::filesystem::exists(e.dir / name)) << extension;
    }
    const std::string shown = e.Shown([&] { e.app.SaveImageFile(0, e.dir / "gone/out.jpg"); });
    EXPECT_EQ(shown.rfind("Sorry, an error occurred while attempting to write the image file.\r\rThe folder no longer exists.", 0), 0u)
        << shown;
}

// The queue grades a folder of JPEG and TIFF files into another folder, never over the files it
// reads; stepping past the last file ends the program with status 0.
TEST(EditorImageFiles, TheQueueGradesAFolderIntoAnother) {
    ImageEditor e;
    const std::string in = e.dir / "in", out = e.dir / "out";
    std::filesystem::create_directories(in + "/sub.jpg");
    std::filesystem::create_directories(out);
    const auto original = MakeJpeg(16, 16, JpegLayout::kBaseline, [](int, int) { return Rgba{30, 60, 90, 255}; });
    WriteBytes(in + "/b.jpg", original);
    ASSERT_TRUE(MakeTiff(in + "/a.tif", 8, 8, {}, [](int, int) { return Rgba{1, 2, 3, 255}; }));
    WriteBytes(in + "/notes.txt", {'x'});

    EXPECT_FALSE(e.app.QueueImageFolder(in, in));
    EXPECT_FALSE(e.app.QueueImageFolder(in, in + "/../in"));
    EXPECT_FALSE(e.app.QueueImageFolder(in, e.dir / "missing"));
    ASSERT_TRUE(e.app.QueueImageFolder(in, out));
    EXPECT_EQ(e.app.ImageFileQueue(), (std::vector<std::string>{in + "/a.tif", in + "/b.jpg"}));
    EXPECT_FALSE(e.app.QueueImageFolder(in, out)) << "a busy queue is not replaced";

    e.app.LoadFirstQueuedImage();
    EXPECT_TRUE(e.PictureHandedOver());
    e.SetDisplayImage(1.0f, 0.0f, 0.0f);
    // The render thread does not run here, so the first picture still waits when the next file opens:
    // that hand-over is refused, and says so.
    const std::string shown = e.Shown([&] { e.app.StepImageQueue(true); });
    EXPECT_EQ(shown.rfind("Sorry, unable to open the image file.", 0), 0u) << shown;
    ASSERT_TRUE(std::filesystem::exists(out + "/a.tif"));
    ImageBuffer graded;
    ImageReadInfo info;
    ASSERT_EQ(ReadImageFile(out + "/a.tif", graded, {}, info), ImageReadResult::kLoaded);
    EXPECT_EQ(graded.PixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(e.app.ImageFileQueue().size(), 1u);
    EXPECT_FALSE(e.app.QuitPosted());

    e.app.StepImageQueue(false);
    EXPECT_FALSE(std::filesystem::exists(out + "/b.jpg"));
    EXPECT_EQ(ReadBytes(in + "/b.jpg"), original);
    EXPECT_TRUE(e.app.ImageFileQueue().empty());
    EXPECT_TRUE(e.app.QuitPosted());
    EXPECT_EQ(e.app.ExitCode(), 0);
}

// The running editor: a TIFF opened with the window up replaces the picture at its own size, and
// saving it (with the writing note drawn on the window) gives the picture back in a JPEG.
TEST(EditorImageFiles, ARunningEditorOpensAndSavesAPicture) {
    ImageEditor e;
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_EQ(e.app.PendingErrorCode(), 0) << e.app.PendingErrorText();
    const std::string in = e.dir / "scan.tif", out = e.dir / "graded.jpg";
    ASSERT_TRUE(MakeTiff(in, 200, 100, {COMPRESSION_LZW}, [](int x, int y) { return Quadrants(x, y, 200, 100); }));
    // A user opens a file once the window shows its first picture.
    ASSERT_TRUE(e.PumpUntil([&] {
        const DIvazevAVAzer* view = e.app.ActiveView();
        return view && view->MainPanel() && e.Picture().Width() == 640 && e.Picture().Height() == 427 &&
               !e.app.GetRenderThread().FrameIntake();
    }));
    e.app.LoadImageFile(in, true);
    ASSERT_TRUE(e.PumpUntil([&] {
        const DIvazevAVAzer* view = e.app.ActiveView();
        return view && view->MainPanel() && e.Picture().Width() == 200 && e.Picture().Height() == 100 &&
               !e.app.GetRenderThread().FrameIntake();
    }, 20)) << "the picture never reached the window: " << e.Picture().Width() << " x " << e.Picture().Height()
                << (e.app.GetRenderThread().FrameIntake() ? ", still taking it in" : "") << ", pending: " << e.app.PendingErrorText();
    e.PumpUntil([] { return false; }, 1);  // the render of the new picture settles

    e.app.SaveImageFile(0, out);
    ImageBuffer back;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadFile(out, back)) << reader.LastError();
    ASSERT_EQ(back.Width(), 200);
    ASSERT_EQ(back.Height(), 100);
    for (const auto& p : {std::pair{50, 25}, std::pair{150, 25}, std::pair{50, 75}, std::pair{150, 75}}) {
        const Rgba want = Quadrants(p.first, p.second, 200, 100);
        const uint32_t got = back.PixelAt(p.first, p.second);
        EXPECT_NEAR(static_cast<int>((got >> 16) & 255), want.r, 6) << p.first << "," << p.second;
        EXPECT_NEAR(static_cast<int>((got >> 8) & 255), want.g, 6) << p.first << "," << p.second;
        EXPECT_NEAR(static_cast<int>(got & 255), want.b, 6) << p.first << "," << p.second;
    }
    e.app.ExitInstance();
}

// A photograph opened and saved as TIFF under the empty look keeps its own codes, every sample.
TEST(EditorImageFiles, AnUngradedPhotographSavesItsOwnCodes) {
    ImageEditor e;
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_EQ(e.app.PendingErrorCode(), 0) << e.app.PendingErrorText();
    FloatBufferRGBA photo;
    ASSERT_TRUE(Photographs::Load("rocket_crop.ppm", photo));
    const int w = photo.width, h = photo.height;
    const auto code = [&](int x, int y) {
        const FloatPixelRGBA& p = photo.Row(y)[x];
        return Rgba{static_cast<uint8_t>(std::lround(p.r * 255)), static_cast<uint8_t>(std::lround(p.g * 255)),
                    static_cast<uint8_t>(std::lround(p.b * 255)), 255};
    };
    const std::string in = e.dir / "photo.tif", out = e.dir / "saved.tif";
    ASSERT_TRUE(MakeTiff(in, w, h, {}, code));
    ASSERT_TRUE(e.PumpUntil([&] {
        const DIvazevAVAzer* view = e.app.ActiveView();
        return view && view->MainPanel() && !e.app.GetRenderThread().FrameIntake() && e.Picture().Width() > 0;
    }));
    e.app.LoadImageFile(in, true);
    ASSERT_TRUE(e.PumpUntil([&] {
        return e.Picture().Width() == w && e.Picture().Height() == h && !e.app.GetRenderThread().FrameIntake();
    }, 20));
    e.PumpUntil([] { return false; }, 1);

    e.app.SaveImageFile(0, out);
    ImageBuffer back;
    ImageReadInfo info;
    ASSERT_EQ(ReadImageFile(out, back, {}, info), ImageReadResult::kLoaded);
    ASSERT_EQ(back.Width(), w);
    ASSERT_EQ(back.Height(), h);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba want = code(x, y);
            differing += (back.PixelAt(x, y) & 0xFFFFFF) != (uint32_t{want.r} << 16 | uint32_t{want.g} << 8 | want.b);
        }
    EXPECT_EQ(differing, 0) << "of " << w * h << " pixels";
    e.app.ExitInstance();
}

// A failed load or save shows a short reason in the user's words; libtiff's and libjpeg's words, the
// full path and raw numbers go to one log line after it.
TEST(EditorImageFiles, MessagesGiveAShortReasonAndTheDetailGoesToTheLog) {
    ImageEditor e;
    ASSERT_TRUE(MakeTiff(e.dir / "in.tif", 24, 20, {COMPRESSION_LZW}, [](int x, int y) {
        return Rgba{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 12), 7, 255};
    }));
    const auto tiff = ReadBytes(e.dir / "in.tif");
    WriteBytes(e.dir / "cut.tif", tiff, tiff.size() / 2);
    const std::string damaged = kLoadingText + "\r\rThe file is damaged, incomplete, or of a kind that cannot be read.\n";
    const std::string cut = e.Shown([&] { e.app.LoadImageFile(e.dir / "cut.tif", true); });
    ASSERT_EQ(cut.rfind(damaged, 0), 0u) << cut;
    const std::string log = cut.substr(damaged.size());
    EXPECT_EQ(log.rfind("RozuvodoreZU: cannot read " + e.dir / "cut.tif" + ": ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one log line: " << log;

    const std::string missing = e.Shown([&] { e.app.LoadImageFile(e.dir / "missing.jpg", true); });
    EXPECT_EQ(missing.rfind(kLoadingText + "\r\rThe file does not exist.\n", 0), 0u) << missing;

    e.SetDisplayImage(0.5f, 0.25f, 1.0f);
    WriteBytes(e.dir / "locked.jpg", {'o', 'l', 'd'});
    std::filesystem::permissions(e.dir / "locked.jpg", std::filesystem::perms::owner_read);
    const std::string locked = e.Shown([&] { e.app.SaveImageFile(0, e.dir / "locked.jpg"); });
    EXPECT_EQ(locked.rfind("Sorry, an error occurred while attempting to write the image file.\r\rThe file or its folder is "
                           "read-only.\nRozuvodoreZU: cannot write " + e.dir / "locked.jpg" + ": ", 0),
              0u) << locked;
    EXPECT_EQ(ReadBytes(e.dir / "locked.jpg"), (std::vector<uint8_t>{'o', 'l', 'd'}));
}
