#include "EditorFixture.h"

#include "app/shell/images/JpegReader.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/toolkit/ImageBuffer.h"

#include <sys/stat.h>

#include <cmath>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

constexpr uint32_t kBackground = 0x2E2E2E;
constexpr int kPictureWidth = 640, kPictureHeight = 427;  // default.jpg

double Luma(uint32_t p) { return 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255); }

// Mean luma over the picture's middle quarter as the window shows it.
double MiddleLuma(const HeadlessEditor& e) {
    const Rect r = e.Picture();
    double sum = 0;
    int n = 0;
    for (int y = r.top + r.Height() / 4; y < r.bottom - r.Height() / 4; y += 3)
        for (int x = r.left + r.Width() / 4; x < r.right - r.Width() / 4; x += 3, ++n) sum += Luma(e.PixelAt(x, y));
    return n ? sum / n : 0;
}

bool PictureShown(const HeadlessEditor& e) {
    const DIvazevAVAzer* view = e.app.ActiveView();
    if (!view || !view->MainPanel()) return false;
    // Before the picture the render thread shows its empty 256 x 256 start-up image.
    const Rect r = e.Picture();
    // The view takes the picture's size before its first render fills it, and the loading note
    // stands over it until the render thread has taken it in.
    return r.Width() == kPictureWidth && r.Height() == kPictureHeight && !e.app.LoadingNoteShown() &&
           !e.app.GetRenderThread().FrameIntake() &&
           e.PixelAt(r.left + r.Width() / 2, r.top + r.Height() / 2) != kBackground && MiddleLuma(e) > 0.0;
}

// The picture shown and unchanged over a quarter of a second of pumping: a render still on its way
// (a reduced preview first, then the full one) would be read half done.
bool PictureSettled(HeadlessEditor& e) {
    if (!PictureShown(e)) return false;
    const double first = MiddleLuma(e);
    for (int i = 0; i < 12; ++i) {
        e.app.PumpMessages(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!PictureShown(e) || MiddleLuma(e) != first) return false;
    }
    return true;
}

}  // namespace

TEST(Editor, StartsShowsTheDefaultPictureAndExitsCleanly) {
    HeadlessEditor e;
    ASSERT_TRUE(e.app.InitInstance());
    EXPECT_EQ(e.app.PendingErrorCode(), 0) << e.app.PendingErrorText();
    EXPECT_EQ(e.app.GetPipeline().RenderMethod(), 1);  // the processor
    EXPECT_TRUE(e.window->Shown());
    ASSERT_TRUE(e.PumpUntil([&] { return PictureSettled(e); })) << "the picture never reached the window";

    // The window shows the picture at 1:1, centred in the image area, as the decoder reads it (the look is empty, so
    // the sRGB decode and encode of the hidden I/O tools give the picture back).
    ImageBuffer expected;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadFile(SHELL_SOURCE_DIR "/default.jpg", expected));
    const Rect r = e.Picture();
    ASSERT_EQ(r.Width(), expected.Width());
    ASSERT_EQ(r.Height(), expected.Height());
    double difference = 0;
    int n = 0;
    for (int y = 0; y < r.Height(); y += 7)
        for (int x = 0; x < r.Width(); x += 7, ++n)
            for (int shift : {0, 8, 16})
                difference += std::abs(static_cast<int>((e.PixelAt(r.left + x, r.top + y) >> shift) & 255) -
                                       static_cast<int>((expected.PixelAt(x, y) >> shift) & 255));
    EXPECT_LT(difference / (3.0 * n), 1.5) << "mean difference per channel";

    e.app.PostClose();
    EXPECT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    EXPECT_EQ(e.app.MainWindow()->Window(), nullptr) << "the frame's window was destroyed";
    EXPECT_EQ(e.app.ExitInstance(), 0);
    EXPECT_TRUE(e.app.GetRenderThread().Stop(0)) << "the render thread has ended";
}

TEST(Editor, AToolValueReachesThePreviewThroughTheChangeRing) {
    HeadlessEditor e;
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.PumpUntil([&] { return PictureSettled(e); }));
    const double before = MiddleLuma(e);

    // What the chain view will do for a new tool: the tool joins the Pipeline's chain, then the
    // value travels as a change record and a render is asked for.
    Pipeline& pipeline = e.app.GetPipeline();
    {
        CriticalSectionLock hold(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    pipeline.ChangeQueue().Push({0, 0, 1.0});  // one stop up
    pipeline.RequestRender(0, 0);
    ASSERT_TRUE(e.PumpUntil([&] { return MiddleLuma(e) > before * 1.15; }))
        << "the preview did not brighten: " << before << " -> " << MiddleLuma(e);
    {
        CriticalSectionLock hold(pipeline.renderLock);
        EXPECT_EQ(pipeline.ToolAt(0)->values[0], 1.0);
    }

    // Back to zero stops: the picture comes back.
    pipeline.ChangeQueue().Push({0, 0, 0.0});
    pipeline.RequestRender(0, 1);  // no button is held, so this renders at full quality too
    EXPECT_FALSE(e.app.GetRenderThread().Interactive());
    EXPECT_TRUE(e.PumpUntil([&] { return std::abs(MiddleLuma(e) - before) < 1.0; }, 10))
        << before << " -> " << MiddleLuma(e);
    e.app.PostClose();
    EXPECT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    EXPECT_EQ(e.app.ExitInstance(), 0);
}

TEST(Editor, AStartUpFailureShowsTheGenericErrorThenCloses) {
    HeadlessEditor e;
    // A settings folder that cannot be made: its parent is a file.
    const std::string blocker = e.folders.Dir() / "blocker";
    std::ofstream(blocker) << "x";
    TestSupport::ScopedEnv config("XDG_CONFIG_HOME", blocker + "/config");

    ASSERT_TRUE(e.app.InitInstance()) << "failures after the window exist wait for the first idle pass";
    EXPECT_EQ(e.app.PendingErrorCode(), 14);
    EXPECT_NE(e.app.PendingErrorText().find("settings folder"), std::string::npos);
    EXPECT_TRUE(e.window->Shown());

    // The box takes the window's events until Enter presses its OK button.
    Platform::ScriptStep enter;
    enter.kind = Platform::ScriptStep::Key;
    enter.key = Platform::VirtualKey::Return;
    e.window->Inject(enter);
    e.app.OnIdle(0);
    EXPECT_EQ(e.app.PendingErrorCode(), 0);
    // The box is still what the window shows: its dark body stands in the middle.
    EXPECT_EQ(e.PixelAt(e.window->ClientWidth() / 2, e.window->ClientHeight() / 2), 0x2E2E2Eu);

    EXPECT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    EXPECT_NE(e.app.ExitInstance(), 0);
}

TEST(Editor, WithoutAWindowTheErrorIsPrintedAndTheProgramFails) {
    TestSupport::ScopedUserFolders folders;
    DUrirudADEdu app([](const std::string&, int, int, std::string& error) -> std::unique_ptr<Platform::Window> {
        error = "no display";
        return nullptr;
    });
    testing::internal::CaptureStderr();
    const int code = app.Run();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    EXPECT_NE(printed.find("Sorry, an error occurred (14)."), std::string::npos) << printed;
    EXPECT_NE(printed.find("no display"), std::string::npos) << printed;
    EXPECT_FALSE(app.GetRenderThread().Started());
}

// Without its start picture (missing, damaged, or a FIFO under its name, which must not hold
// start-up) the editor says once why the preview stays empty: the text waits for the first idle pass.
TEST(Editor, AMissingOrUnreadableStartPictureIsSaidOnce) {
    const std::string said = "The picture the editor starts with (default.jpg) is missing or cannot be read. Open a "
                             "picture of your own with Open Image.";
    for (const char* kind : {"missing", "damaged", "fifo"}) {
        HeadlessEditor e;
        TestSupport::TempDir folder;
        const std::string picture = folder / "default.jpg";
        if (std::string(kind) == "damaged") std::ofstream(picture) << "\xFF\xD8\xFF\xE0 not a picture";
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(mkfifo(picture.c_str(), 0600), 0);
        }
        e.app.SetProgramFolder(folder.Path());
        ASSERT_TRUE(e.app.InitInstance()) << kind;
        EXPECT_EQ(e.app.PendingErrorCode(), 0) << kind;
        EXPECT_EQ(e.app.GetRenderThread().TakePendingMessage(), said) << kind;
        EXPECT_EQ(e.app.GetRenderThread().TakePendingMessage(), "") << kind;
        e.app.PostClose();
        EXPECT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10)) << kind;
        EXPECT_EQ(e.app.ExitInstance(), 0) << kind;
    }
}
