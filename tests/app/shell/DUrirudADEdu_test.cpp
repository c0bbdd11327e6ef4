#include "EditorFixture.h"
#include "support/ToolsOf.h"

#include "app/model/AppFeatureFlags.h"
#include "app/model/Registry.h"
#include "app/shell/AppCommands.h"
#include "app/shell/RendererChoice.h"
#include "app/shell/images/JpegReader.h"
#include "platform/gl/GlContext.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetFile.h"
#include "support/LookFileWriter.h"
#include "ui/panels/IOPanes.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/tools/IOTool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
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

// The user-interface thread never waits for a render: with the render lock held on another thread
// (as a long render holds it), a tab switch, a scrub of the input tool's gamma, a chain tool's
// deletion and its undo, a library look applied and undone, a save, an input tool of another kind
// dropped from the tray and undone, and the last session's pixel aspect restored each return; the save holds the look as shown, and every step
// reaches the Pipeline once the lock is free.
TEST(Editor, EditsNeverWaitForTheRenderLock) {
    HeadlessEditor e;
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.PumpUntil([&] { return PictureSettled(e); }));
    Pipeline& pipeline = e.app.GetPipeline();
    MainPanel* panel = e.app.ActiveView()->MainPanel();
    {
        CriticalSectionLock hold(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
        pipeline.AppendTool(CreateTool('cont'));
    }
    ShowPipelineChain(*panel, pipeline);

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> taken;
    std::thread holder([&] {
        CriticalSectionLock hold(pipeline.renderLock);
        taken.set_value();
        released.wait();
    });
    taken.get_future().wait();
    bool freed = false;
    auto free = [&] {
        if (!freed) release.set_value();
        freed = true;
    };
    // A step that is still running after the bound waits for the lock: the lock is let go so the
    // step can end, and the test fails.
    auto returns = [&](const char* what, const std::function<void()>& step) {
        std::future<void> done = std::async(std::launch::async, step);
        if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return true;
        free();
        done.wait();
        ADD_FAILURE() << what << " waited for the render lock";
        return false;
    };

    const double gamma = 1.8;
    bool ok = returns("the switch to the Input tab", [&] { panel->SwitchTab(MainPanel::kInputTab); });
    ok = ok && returns("the input tool's scrub", [&] {
        auto* tool = dynamic_cast<IOTool*>(panel->PaneOfTab(MainPanel::kInputTab)->IOToolPanel());
        ASSERT_NE(tool, nullptr);
        auto* parameter = dynamic_cast<DoubleParameter*>(tool->At(0));
        ASSERT_NE(parameter, nullptr);
        for (double v = 2.2; v >= gamma - 1e-9; v -= 0.1) {
            parameter->StoreValue(v);
            tool->ValueChanged(parameter);
        }
    });
    ok = ok && returns("the switch back to the Look tab", [&] { panel->SwitchTab(MainPanel::kLookTab); });
    ok = ok && returns("the deletion of a chain tool", [&] {
        panel->GetLookPane()->SelectToolAt(0);
        panel->GetLookPane()->DeleteSelectedTool(true);
    });
    ok = ok && returns("the undo", [&] { panel->Undo(); });
    const std::string look = e.folders.Dir() / "bright.vu5", saved = e.folders.Dir() / "saved.vu5";
    TestSupport::WriteExposureLook(look, 1.0);
    ok = ok && returns("a library look applied", [&] { EXPECT_TRUE(panel->GetLookPane()->ApplyLookFile(look, true, true)); });
    ok = ok && returns("the look's undo", [&] { panel->Undo(); });
    ok = ok && returns("the look saved", [&] { EXPECT_EQ(e.app.Looks().SaveCurrentLook(XFileSpec(saved)), 1); });
    ok = ok && returns("an input tool of another kind dropped from the tray", [&] {
        panel->SwitchTab(MainPanel::kInputTab);
        IOGhostTool cineon(nullptr, {0, 0, 100, 132}, 'cini');
        panel->DropIOTool(&cineon);
        EXPECT_EQ(panel->PaneOfTab(MainPanel::kInputTab)->IOToolPanel()->toolId, ToolId('cini'));
    });
    ok = ok && returns("the drop's undo", [&] {
        panel->Undo();
        EXPECT_EQ(panel->PaneOfTab(MainPanel::kInputTab)->IOToolPanel()->toolId, ToolId('vidi'));
        panel->SwitchTab(MainPanel::kLookTab);
    });
    const double aspect = 1.5;
    ok = ok && returns("the last session's pixel aspect restored", [&] {
        std::vector<uint8_t> bytes(sizeof aspect);
        std::memcpy(bytes.data(), &aspect, sizeof aspect);
        WriteRegistryBinary("PixelAspect", bytes);
        e.app.Looks().RestoreSessionState();
    });
    free();
    holder.join();
    ASSERT_TRUE(ok);

    // The save, made while the Pipeline still held the chain of before the deletion, has the look shown.
    LookPreset::PresetFile file;
    Pipeline::Handover read;
    ASSERT_TRUE(file.LoadInto(XFileSpec(saved), LookPreset::PresetFile::kTools, read));
    ASSERT_EQ(read.tools.size(), 2u);
    EXPECT_EQ(read.tools[0]->toolId, ToolId('expo'));

    // Every step reached the Pipeline: the gamma, and the chain of two tools the undo brought back.
    auto reached = [&] {
        CriticalSectionLock hold(pipeline.renderLock);
        return pipeline.InputTool() && std::abs(pipeline.InputTool()->values[0] - gamma) < 1e-6 && pipeline.ToolCount() == 2 &&
               pipeline.ToolAt(0)->toolId == 'expo' && pipeline.StoredPixelAspect() == aspect;
    };
    EXPECT_TRUE(e.PumpUntil(reached, 20));
    e.app.PostClose();
    EXPECT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    EXPECT_EQ(e.app.ExitInstance(), 0);
}

// Settings that cannot be kept stop nothing: the editor starts on its defaults, says once that its
// settings will not be kept, writes nothing, and ends normally.
TEST(Editor, SettingsThatCannotBeKeptAreSaidOnceAndTheEditorRuns) {
    HeadlessEditor e;
    // A settings folder that cannot be made: its parent is a file.
    const std::string blocker = e.folders.Dir() / "blocker";
    std::ofstream(blocker) << "x";
    TestSupport::ScopedEnv config("XDG_CONFIG_HOME", blocker + "/config");

    ASSERT_TRUE(e.app.InitInstance());
    EXPECT_EQ(e.app.PendingErrorCode(), 0) << e.app.PendingErrorText();
    EXPECT_TRUE(e.window->Shown());
    const std::string notice = e.app.GetRenderThread().TakePendingMessage();
    EXPECT_NE(notice.find("will not be kept"), std::string::npos) << notice;
    EXPECT_EQ(e.app.ExitInstance(), 0);
    std::ifstream in(blocker);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "x");
}

// A failed settings write is told once per spell of failures: its notice and any failure said before
// the next idle pass, on this thread or on the render thread, both reach that pass.
TEST(Editor, ASettingsWriteFailureAndAnotherFailureBothReachTheIdlePass) {
    HeadlessEditor e;
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_EQ(e.app.PendingErrorCode(), 0) << e.app.PendingErrorText();
    RenderThread& thread = e.app.GetRenderThread();
    (void)thread.TakePendingMessage();
    const std::string tooLarge = "The image can't be opened because it is too large";
    const std::string notKept = "The settings could not be written";
    const auto failWrite = [] {
        WriteRegistryDword("RunCount", 1);  // a write that succeeds ends the last spell of failures
        WriteRegistryBinary("Huge", std::vector<uint8_t>(800 * 1024, 0x5A));  // more than the store takes
    };
    const auto sayTooLarge = [&] { EXPECT_FALSE(e.app.CheckImageSize(4097, 4096, false)); };
    const auto renderFails = [&] { std::thread([&] { thread.SetPendingMessage("The preview could not be rendered."); }).join(); };
    struct Case {
        const char* what;
        std::function<void()> first, second;
        std::string failure;
    };
    const Case cases[] = {
        {"a failure, then the write", sayTooLarge, failWrite, tooLarge},
        {"the write, then a failure", failWrite, sayTooLarge, tooLarge},
        {"the write, then the render thread's failure", failWrite, renderFails, "The preview could not be rendered."},
    };
    for (const Case& c : cases) {
        c.first();
        c.second();
        const std::string said = thread.TakePendingMessage();
        EXPECT_NE(said.find(notKept), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find(c.failure), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(thread.TakePendingMessage(), "") << c.what;
    }
    e.app.PostClose();
    EXPECT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    EXPECT_EQ(e.app.ExitInstance(), 0);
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

namespace {

void CloseEditor(HeadlessEditor& e) {
    e.app.PostClose();
    EXPECT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 10));
    EXPECT_EQ(e.app.ExitInstance(), 0);
}

}  // namespace

// The card as the engine judges it: Mesa is no card of either vendor, so the processor renders
// whatever the preference says, unless the vendor override names one; a usable card leaves the
// preference standing. The render thread always has a context of its own to render in.
TEST(Editor, TheCardProbeDecidesTheRendererAsTheEngineDoes) {
    struct Case {
        const char* vendor;  // RADIVARO_GL_VENDOR, null: unset
        int32_t preference;
        bool gpuUsable;
        int32_t method;
    };
    const bool display = Platform::OpenGlDisplay();
    // Other vendor strings and overrides are the device probe's own table.
    for (const Case c : {Case{nullptr, 0, false, 1}, Case{"ati", 0, display, display ? 0 : 1}, Case{"ati", 1, display, 1}}) {
        SCOPED_TRACE(std::string(c.vendor ? c.vendor : "unset") + ", preference " + std::to_string(c.preference));
        TestSupport::ScopedEnv vendor("RADIVARO_GL_VENDOR", c.vendor ? std::optional<std::string>(c.vendor) : std::nullopt);
        HeadlessEditor e;
        WriteRegistryDword("RenderMethod", c.preference);
        ASSERT_TRUE(e.app.InitInstance());
        EXPECT_EQ(e.app.PendingErrorCode(), 0) << e.app.PendingErrorText();
        EXPECT_EQ(AppFeatureFlags::Instance().gpuUsable, c.gpuUsable);
        EXPECT_EQ(e.app.GetPipeline().RenderMethod(), c.method);
        EXPECT_EQ(e.app.GetRenderThread().HasGraphicsContext(), display);
        ASSERT_TRUE(e.PumpUntil([&] { return PictureSettled(e); })) << "the picture never reached the window";
        CloseEditor(e);
        EXPECT_FALSE(e.app.GetRenderThread().HasGraphicsContext()) << "given up when the thread ended";
    }
}

TEST(Editor, ProbingWithoutAContextFindsNoCard) {
    TestSupport::ScopedEnv vendor("RADIVARO_GL_VENDOR", "ati");
    Pipeline pipeline;
    EXPECT_FALSE(ProbeCardOnContext({}, *pipeline.GraphicsContext()));
}

// A look rendered by the editor on the card (Mesa taken for an ATI card) shows what the processor
// shows: the display images agree as the card's other renders do, the window to the 8-bit step.
TEST(Editor, ALookRenderedOnTheCardMatchesTheProcessor) {
    if (!Platform::OpenGlDisplay()) GTEST_SKIP() << "no EGL display on this machine";
    FloatBufferRGBA shown[2];
    std::vector<uint32_t> window[2];
    for (int card : {0, 1}) {
        TestSupport::ScopedEnv vendor("RADIVARO_GL_VENDOR", card ? std::optional<std::string>("ati") : std::nullopt);
        HeadlessEditor e;
        ASSERT_TRUE(e.app.InitInstance());
        Pipeline& pipeline = e.app.GetPipeline();
        ASSERT_EQ(pipeline.RenderMethod(), card ? 0 : 1);
        ASSERT_TRUE(e.PumpUntil([&] { return PictureSettled(e); }));
        const double before = MiddleLuma(e);
        {
            CriticalSectionLock hold(pipeline.renderLock);
            pipeline.AppendTool(CreateTool('expo'));
        }
        pipeline.ChangeQueue().Push({0, 0, 0.7});
        pipeline.RequestRender(0, 0);
        ASSERT_TRUE(e.PumpUntil([&] { return MiddleLuma(e) > before * 1.1 && PictureSettled(e); }))
            << "card " << card << ": " << before << " -> " << MiddleLuma(e);
        {
            CriticalSectionLock hold(pipeline.displayLock);
            const FloatBufferRGBA& d = pipeline.displayImage;
            ASSERT_EQ(d.width, kPictureWidth);
            ASSERT_EQ(d.height, kPictureHeight);
            ASSERT_TRUE(shown[card].AllocatePixels(d.width, d.height, false));
            for (int y = 0; y < d.height; ++y)
                for (int x = 0; x < d.width; ++x) shown[card].Row(y)[x] = d.Row(y)[x];
        }
        const Rect r = e.Picture();
        for (int y = r.top; y < r.bottom; y += 5)
            for (int x = r.left; x < r.right; x += 5) window[card].push_back(e.PixelAt(x, y));
        CloseEditor(e);
    }
    float largest = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs((&shown[0].Row(y)[x].r)[c] - (&shown[1].Row(y)[x].r)[c]));
    EXPECT_LE(largest, 1e-3);
    ASSERT_EQ(window[0].size(), window[1].size());
    int steps = 0;
    for (size_t i = 0; i < window[0].size(); ++i)
        for (int shift : {0, 8, 16})
            steps = std::max(steps, std::abs(static_cast<int>((window[0][i] >> shift) & 255) - static_cast<int>((window[1][i] >> shift) & 255)));
    EXPECT_LE(steps, 1);
}
