// A host and the real editor program, each in its own process, under xvfb-run: the test process is
// the host and runs the engine's modal session; the engine starts the editor, which is driven with
// xdotool and read back from the screen.
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "engine/SharedControlBlock.h"
#include "engine/SharedSegment.h"
#include "lookfiles/PresetFile.h"
#include "platform/ipc/ProcessAlive.h"
#include "platform/process/Process.h"
#include "platform/settings/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// Last: the X11 headers define macros that other headers use as names.
#include "support/X11Client.h"

using namespace TestSupport;
using LookPreset::PresetFile;

namespace {

constexpr int kAlternate = 2, kLineMode = 1;
// The editor's window: the image area's columns and rows below the menu and the look pane's top bar.
constexpr int kAreaLeft = 452, kAreaRight = 1200, kAreaTop = 58, kAreaBottom = 760 - 56;

bool Poll(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

uint32_t Luma(uint32_t p) { return (((p >> 16) & 255) * 3 + ((p >> 8) & 255) * 6 + (p & 255)) / 10; }

// A look of exposure tools with these stops, as the host keeps it.
std::vector<uint8_t> ExposureLook(const TempDir& dir, std::initializer_list<double> stops) {
    std::vector<std::unique_ptr<PipelineScope::ToolBase>> owned;
    std::vector<PipelineScope::ToolBase*> tools;
    for (double s : stops) {
        owned.emplace_back(CreateTool('expo'));
        owned.back()->values[0] = s;
        tools.push_back(owned.back().get());
    }
    PresetFile file;
    const std::string path = dir / "host.vu5";
    EXPECT_TRUE(file.Write(XFileSpec(path), PresetFile::kTools, tools, nullptr, nullptr, nullptr, "Host look", 9, 1.0));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int ToolsIn(const std::vector<uint8_t>& look) {
    PresetFile file;
    PipelineScope::ToolList tools;
    std::vector<uint8_t> copy = look;
    if (!file.LoadToolsInto(XFileSpec(copy.data(), static_cast<uint32_t>(copy.size())), tools)) return -1;
    return static_cast<int>(tools.size());
}

// The first tool's first value of a look; NaN when it has none.
double FirstValue(const std::vector<uint8_t>& look) {
    PresetFile file;
    PipelineScope::ToolList tools;
    std::vector<uint8_t> copy = look;
    if (!file.LoadToolsInto(XFileSpec(copy.data(), static_cast<uint32_t>(copy.size())), tools) || tools.empty() ||
        tools[0]->values.empty())
        return std::nan("");
    return tools[0]->values[0];
}

// The name a look carries.
std::string NameOf(const std::vector<uint8_t>& look) {
    PresetFile file;
    std::vector<uint8_t> copy = look;
    if (!file.Load(XFileSpec(copy.data(), static_cast<uint32_t>(copy.size())), PresetFile::kTools)) return "(unreadable)";
    file.ReleaseIOTools();
    return file.name;
}

class HostProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!x11_.Connected()) GTEST_SKIP() << "no X display; this test runs under xvfb-run";
        ASSERT_TRUE(Platform::WriteSettingString("Software\\Kestrune Software\\ZiduvoriRadivaro", "AppPathDL", EDITOR_PROGRAM));
        engine_.editorPollChecks = 240;
        engine_.editorPollIntervalMs = 250;
        ASSERT_EQ(engine_.Init(0), 0);
    }
    void TearDown() override {
        const int editor = Engine().editorChildPid;
        engine_.Exit(false);
        if (editor > 0 && !Poll([&] { return Platform::ReapProcess(editor); }, 10)) {
            kill(editor, SIGKILL);
            waitpid(editor, nullptr, 0);
        }
        Engine().editorChildPid = 0;
        Engine().altFrameEvent.Close();
        Engine().frameEvent.Close();
        Engine().pluginEvent.Close();
    }

    // A session on its own thread, as a host's button handler would run it.
    std::future<int> Session(const BufferDesc& frame, const std::vector<uint8_t>& look, int flags) {
        return std::async(std::launch::async, [this, frame, &look, flags] {
            return engine_.DoModalUI(&frame, look.data(), static_cast<int>(look.size()), kAlternate | flags);
        });
    }

    // The editor's process as the control block names it, read through a mapping of the test's own
    // (the session thread owns the engine's).
    int EditorInBlock() {
        if (!block_.IsMapped() && block_.Map() != 0) return 0;
        return static_cast<int>(SharedControlBlock::Load(block_.View()->altEditorWindow));
    }
    ::Window WaitForWindow() {
        ::Window window = 0;
        Poll([&] { return (window = x11_.FindWindow("Revivazero (Radivaro)")) != 0; }, 90);
        return window;
    }
    bool Capture(::Window window) { return x11_.Capture(window, shot_, width_, height_); }
    uint32_t At(int x, int y) const { return shot_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF; }
    void Key(::Window window, const std::string& keys) {
        Shell("xdotool mousemove --window " + std::to_string(window) + " 826 300 key --window " + std::to_string(window) + " " +
            keys + " >/dev/null 2>&1");
    }
    void Save(::Window window, const std::string& name) {
        Shell("import -window " + std::to_string(window) + " " SCREENSHOT_DIR "/" + name + " >/dev/null 2>&1");
    }
    // The mean luma of the image area's middle column over a band of rows.
    double ColumnLuma(int top, int bottom) const {
        double sum = 0;
        for (int y = top; y < bottom; ++y) sum += Luma(At((kAreaLeft + kAreaRight) / 2, y));
        return sum / (bottom - top);
    }
    void Xdo(const std::string& what) { Shell("xdotool " + what + " >/dev/null 2>&1"); }
    // The user's edit of the look's first tool: '`' over the picture selects it (in the trackball
    // mode, which Escape leaves, keeping the tool's panel), and a drag of its value field to the right
    // raises the value (the panel stands at the look pane's lower right).
    void RaiseFirstTool(::Window window, const std::string& shotName) {
        const std::string id = std::to_string(window);
        Capture(window);
        const std::vector<uint32_t> before = shot_;
        Xdo("mousemove --window " + id + " 826 300 key --window " + id + " grave key --window " + id + " Escape");
        // The panel stands at the lower right once much of that corner has changed.
        Poll([&] {
            if (!Capture(window) || shot_.size() != before.size()) return false;
            int changed = 0;
            for (int y = 500; y < 700; ++y)
                for (int x = 1000; x < 1200; ++x) changed += shot_[static_cast<size_t>(y) * width_ + x] != before[static_cast<size_t>(y) * width_ + x];
            return changed > 2000;
        }, 20);
        Save(window, shotName);
        // Far enough to see, short of clipping the light half; one xdotool run, as a press left alone
        // for 0.6 s would turn the field to typing.
        Xdo("mousemove --window " + id + " 1135 554 mousedown 1 mousemove_relative 5 0 sleep 0.06 mousemove_relative 5 0 sleep 0.06 "
            "mousemove_relative 5 0 mouseup 1");
    }
    // The middle column's luma unchanged across 0.7 s: the render in, none more coming.
    bool Steady(::Window window) {
        return Poll([&] {
            const double a = (Capture(window), ColumnLuma(kAreaTop, kAreaBottom));
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            return Capture(window) && ColumnLuma(kAreaTop, kAreaBottom) == a;
        }, 30);
    }
    // A linear-light frame of 0.5 everywhere shows 0.5^(1/2.2) = 0.73 on screen.
    void ShowsLinearGreyEncoded(const std::string& shotName) {
        std::vector<float> grey(256 * 256 * 4, 0.5f);
        BufferDesc d;
        d.format = kFormatRGBAFloat;
        d.pixels = grey.data();
        d.width = d.height = d.stride = 256;
        const std::vector<uint8_t> look = ExposureLook(dir_, {0.0});
        auto session = Session(d, look, kLineMode);
        const ::Window window = WaitForWindow();
        ASSERT_NE(window, 0u);
        const int x = (kAreaLeft + kAreaRight) / 2, y = (kAreaTop + kAreaBottom) / 2;
        EXPECT_TRUE(Poll([&] { return Capture(window) && std::abs(static_cast<int>(At(x, y) & 0xFF) - 186) <= 4; }, 60))
            << std::hex << At(x, y);
        Save(window, shotName);
        ASSERT_TRUE(Answer(session, window, "Escape"));
        EXPECT_EQ(session.get(), 0);
    }
    // Presses the key until the session answers: a key that comes before the editor has taken the
    // frame in (the window may still show the last one) is not yet OK or Cancel.
    bool Answer(std::future<int>& session, ::Window window, const std::string& key, int seconds = 60) {
        for (int i = 0; i < seconds; ++i) {
            Key(window, key);
            if (session.wait_for(std::chrono::seconds(1)) == std::future_status::ready) return true;
        }
        return false;
    }

    ScopedUserFolders folders_;
    ScopedEnv ns_{"RADIVARO_IPC_NAMESPACE", "rzh" + std::to_string(getpid())};
    ScopedEnv video_{"SDL_VIDEODRIVER", "x11"};
    ScopedEnv render_{"SDL_RENDER_DRIVER", "software"};
    ScopedEnv accel_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
    ScopedEnv bus_{"DBUS_SESSION_BUS_ADDRESS", "disabled:"};
    TempDir dir_;
    X11Client x11_;
    RenderEngine engine_;
    SharedSegment block_;
    std::vector<uint32_t> shot_;
    int width_ = 0, height_ = 0;
};

// Ends an editor the test started that has not ended by the end of the test.
struct Reaper {
    int pid;
    ~Reaper() {
        if (pid > 0 && !Platform::ReapProcess(pid)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// 1920 x 1080 RGBA: the top half light, the bottom half dark, the first row white.
struct HdFrame {
    static constexpr int kWidth = 1920, kHeight = 1080;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 4);
    HdFrame() {
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t v = y == 0 ? 255 : y < kHeight / 2 ? 200 : 40;
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = &bytes[(static_cast<size_t>(y) * kWidth + x) * 4];
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        }
    }
    BufferDesc Desc() {
        BufferDesc d;
        d.format = kFormatRGBA8;
        d.pixels = bytes.data();
        d.width = kWidth;
        d.height = kHeight;
        d.stride = kWidth;
        return d;
    }
};

}  // namespace

TEST_F(HostProgram, EditConfirmCancelAndExitWithTheRealEditor) {
    HdFrame frame;
    const std::vector<uint8_t> look = ExposureLook(dir_, {-1.0});
    auto first = Session(frame.Desc(), look, 0);
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << "the engine did not bring up the editor";

    // The frame stands the right way up: light above, dark below, across the middle of the area.
    const int middle = (kAreaTop + kAreaBottom) / 2;
    ASSERT_TRUE(Poll([&] { return Capture(window) && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 50; }, 60))
        << "upper " << ColumnLuma(middle - 60, middle - 20) << ", lower " << ColumnLuma(middle + 20, middle + 60);
    Save(window, "host_session_frame.png");

    // Return is the OK button's key.
    ASSERT_TRUE(Answer(first, window, "Return")) << "OK did not answer the host";
    ASSERT_EQ(first.get(), 1);
    std::vector<uint8_t> edited(static_cast<size_t>(engine_.GetSessionDataSize()));
    ASSERT_FALSE(edited.empty());
    ASSERT_EQ(engine_.GetSessionData(edited.data(), static_cast<int>(edited.size())), 1);
    EXPECT_EQ(ToolsIn(edited), 1) << "the host's look comes back through the editor's chain";

    // Hidden after the hand-back; shown again for the next frame. Escape cancels: 0, and the look
    // the host holds stays the edited one.
    EXPECT_TRUE(Poll([&] { return x11_.FindWindow("Revivazero (Radivaro)") == 0; }, 10)) << "the window stays up after OK";
    auto second = Session(frame.Desc(), edited, 0);
    const ::Window again = WaitForWindow();
    ASSERT_NE(again, 0u);
    ASSERT_TRUE(Poll([&] { return Capture(again) && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 50; }, 60));
    ASSERT_TRUE(Answer(second, again, "Escape"));
    EXPECT_EQ(second.get(), 0);
    std::vector<uint8_t> kept(static_cast<size_t>(engine_.GetSessionDataSize()));
    ASSERT_EQ(engine_.GetSessionData(kept.data(), static_cast<int>(kept.size())), 1);
    EXPECT_EQ(kept, edited);

    // ExitRenderer closes the editor: its process ends.
    const int editor = Engine().editorChildPid;
    ASSERT_GT(editor, 0);
    engine_.Exit(false);
    EXPECT_TRUE(Poll([&] { return Platform::ReapProcess(editor); }, 20)) << "the editor did not close";
    Engine().editorChildPid = 0;
}

TEST_F(HostProgram, AKilledEditorReleasesTheHostAndTheNextSessionWorks) {
    HdFrame frame;
    const std::vector<uint8_t> look = ExposureLook(dir_, {0.5});
    auto first = Session(frame.Desc(), look, 0);
    ASSERT_NE(WaitForWindow(), 0u);
    // The window shows before start-up ends; the editor names itself in the block at its end.
    int editor = 0;
    ASSERT_TRUE(Poll([&] { return (editor = EditorInBlock()) > 0; }, 60));
    ::Window shown = 0;
    ASSERT_TRUE(Poll([&] { return (shown = x11_.FindWindow("Revivazero (Radivaro)")) != 0; }, 30));
    // Killed in the session: the host's frame on screen.
    const int middle = (kAreaTop + kAreaBottom) / 2;
    ASSERT_TRUE(Poll([&] { return Capture(shown) && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 50; }, 60));
    kill(editor, SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the host hangs on a dead editor";
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(5));
    EXPECT_NE(first.get(), 1);
    ASSERT_TRUE(Poll([&] { return x11_.FindWindow("Revivazero (Radivaro)") == 0; }, 10)) << "the killed editor's window stays";

    // A new editor takes the next session.
    auto second = Session(frame.Desc(), look, 0);
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(Poll([&] { return EditorInBlock() != 0 && EditorInBlock() != editor; }, 30));
    ASSERT_TRUE(Poll([&] { return Capture(window) && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 50; }, 60));
    ASSERT_TRUE(Answer(second, window, "Escape"));
    EXPECT_EQ(second.get(), 0);
}

TEST_F(HostProgram, ALinearFrameShowsItsMiddleGreyEncoded) { ShowsLinearGreyEncoded("host_session_linear.png"); }

// The same frame on the graphics card: Mesa taken for an ATI card, the editor renders in its render
// thread's own context, and encodes the linear frame there.
TEST_F(HostProgram, OnTheCardALinearFrameShowsItsMiddleGreyEncoded) {
    ScopedEnv vendor("RADIVARO_GL_VENDOR", "ati");
    ShowsLinearGreyEncoded("host_session_linear_card.png");
}

namespace {

// The light (or dark) half's luma of the frame as the engine renders it with a look, as a host
// would show it.
double RenderedLuma(RenderEngine& engine, HdFrame& frame, const std::vector<uint8_t>& look, bool light) {
    std::vector<uint8_t> out(frame.bytes.size());
    BufferDesc destination = frame.Desc();
    destination.pixels = out.data();
    // Clear chain, reset the video tools, fixed conversion: the look alone over display values.
    constexpr int kHostFlags = 0x131;
    const BufferDesc source = frame.Desc();
    if (engine.RenderFrame(&source, &destination, look.data(), static_cast<int>(look.size()), kHostFlags, 1) != 0) return -1;
    const int row = light ? HdFrame::kHeight / 4 : 3 * HdFrame::kHeight / 4;
    const uint8_t* p = &out[(static_cast<size_t>(row) * HdFrame::kWidth + HdFrame::kWidth / 2) * 4];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10.0;
}

}  // namespace

// What the user does in the editor is what the host gets: a value raised by a drag in the real
// editor comes back with OK as a look that differs from the one sent, and the host's render of it
// shows the picture the editor showed.
TEST_F(HostProgram, AnEditInTheEditorComesBackWithOKAndRendersAsShown) {
    HdFrame frame;
    const std::vector<uint8_t> look = ExposureLook(dir_, {-1.0});
    auto session = Session(frame.Desc(), look, 0);
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << "the engine did not bring up the editor";
    const int middle = (kAreaTop + kAreaBottom) / 2;
    ASSERT_TRUE(Poll([&] { return Capture(window) && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 40; }, 60));
    ASSERT_TRUE(Steady(window));
    const double sent = ColumnLuma(middle - 60, middle - 20);
    Save(window, "host_edit_before.png");

    RaiseFirstTool(window, "host_edit_tool_selected.png");
    ASSERT_TRUE(Poll([&] { return Capture(window) && ColumnLuma(middle - 60, middle - 20) > sent + 15; }, 15))
        << "the drag did not brighten the frame: " << sent << " -> " << ColumnLuma(middle - 60, middle - 20);
    // Settled: the full-quality render after the drag.
    double shown = 0, shownDark = 0;
    ASSERT_TRUE(Poll([&] {
        const double a = (Capture(window), ColumnLuma(middle - 60, middle - 20));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        shown = (Capture(window), ColumnLuma(middle - 60, middle - 20));
        shownDark = ColumnLuma(middle + 20, middle + 60);
        return a == shown;
    }, 15));
    ASSERT_LT(shown, 250) << "the drag went too far to compare";
    Save(window, "host_edit_raised.png");

    ASSERT_TRUE(Answer(session, window, "Return")) << "OK did not answer the host";
    ASSERT_EQ(session.get(), 1);
    std::vector<uint8_t> edited(static_cast<size_t>(engine_.GetSessionDataSize()));
    ASSERT_FALSE(edited.empty());
    ASSERT_EQ(engine_.GetSessionData(edited.data(), static_cast<int>(edited.size())), 1);
    EXPECT_NE(edited, look);
    ASSERT_EQ(ToolsIn(edited), 1);
    EXPECT_GT(FirstValue(edited), -1.0 + 0.1) << "the raised stops come back";
    EXPECT_EQ(NameOf(edited), "Host look") << "the look comes back under the name it went with";

    const double before = RenderedLuma(engine_, frame, look, true), after = RenderedLuma(engine_, frame, edited, true);
    ASSERT_GE(before, 0);
    EXPECT_GT(after, before + 15) << "the returned look renders the edit";
    EXPECT_NEAR(after, shown, 4) << "the host renders what the editor showed";
    EXPECT_NEAR(RenderedLuma(engine_, frame, edited, false), shownDark, 4) << "in the dark half too";
    EXPECT_NEAR(before, sent, 4) << "and the look it sent as the editor first showed it";
}

// Cancel after an edit: the host hears 0 and keeps what it had.
TEST_F(HostProgram, CancelAfterAnEditLeavesTheHostsLook) {
    HdFrame frame;
    const std::vector<uint8_t> look = ExposureLook(dir_, {-1.0});
    std::vector<uint8_t> held(static_cast<size_t>(engine_.GetSessionDataSize()));
    if (!held.empty()) {
        ASSERT_EQ(engine_.GetSessionData(held.data(), static_cast<int>(held.size())), 1);
    }
    auto session = Session(frame.Desc(), look, 0);
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    const int middle = (kAreaTop + kAreaBottom) / 2;
    ASSERT_TRUE(Poll([&] { return Capture(window) && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 40; }, 60));
    ASSERT_TRUE(Steady(window));
    const double sent = ColumnLuma(middle - 60, middle - 20);
    RaiseFirstTool(window, "host_cancel_tool_selected.png");
    ASSERT_TRUE(Poll([&] { return Capture(window) && ColumnLuma(middle - 60, middle - 20) > sent + 15; }, 15));
    Save(window, "host_cancel_edited.png");

    // Escape first leaves the tool panel, then cancels.
    ASSERT_TRUE(Answer(session, window, "Escape"));
    EXPECT_EQ(session.get(), 0);
    std::vector<uint8_t> kept(static_cast<size_t>(engine_.GetSessionDataSize()));
    if (!kept.empty()) {
        ASSERT_EQ(engine_.GetSessionData(kept.data(), static_cast<int>(kept.size())), 1);
    }
    EXPECT_EQ(kept, held) << "a cancelled session stores nothing";
    EXPECT_TRUE(Poll([&] { return x11_.FindWindow("Revivazero (Radivaro)") == 0; }, 10)) << "the window stays up after Cancel";
}

// A look the editor cannot read: the notice stands over the host's frame (not a black picture), and
// the Return that dismisses it is the notice's alone: the session stays open until the user answers.
TEST_F(HostProgram, ReturnOnTheNoticeOfAnUnreadableLookLeavesTheSessionOpen) {
    HdFrame frame;
    const std::vector<uint8_t> unreadable(64, 0x5A);
    auto session = Session(frame.Desc(), unreadable, 0);
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u);
    const int middle = (kAreaTop + kAreaBottom) / 2;
    const uint32_t dimmedGrey = (0x2E2E2E >> 1) & 0x7F7F7F;
    ASSERT_TRUE(Poll([&] {
        return Capture(window) && At(5, 25) == dimmedGrey && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 25;
    }, 60)) << "no notice over the frame";
    Save(window, "host_unreadable_look_notice.png");
    Key(window, "Return");
    ASSERT_TRUE(Poll([&] { return Capture(window) && At(5, 25) != dimmedGrey; }, 10)) << "the notice stayed";
    EXPECT_EQ(session.wait_for(std::chrono::seconds(2)), std::future_status::timeout) << "the Return answered the session too";
    ASSERT_TRUE(Answer(session, window, "Escape"));
    EXPECT_EQ(session.get(), 0);
}

// An editor the user started keeps its look while a host loads, opens a session (in an editor of its
// own), cancels and unloads: nothing asks the user anything, and the user's editor stays.
TEST_F(HostProgram, AnEditorTheUserStartedIsNeitherTakenOverNorClosedByAHost) {
    engine_.Exit(false);  // the host loads only after the user started the editor
    int user = 0;
    ASSERT_TRUE(Platform::StartProcess(EDITOR_PROGRAM, {}, "", user));
    Reaper reaper{user};
    const ::Window mine = WaitForWindow();
    ASSERT_NE(mine, 0u);
    const uint32_t dimmedGrey = (0x2E2E2E >> 1) & 0x7F7F7F;
    // The user applies "Low Key", the library's third look.
    ASSERT_TRUE(Poll([&] { return Capture(mine) && At(361, 128) != 0x1B1B1B; }, 60)) << "the library did not show";
    ASSERT_TRUE(Steady(mine));
    const double before = ColumnLuma(200, 500);
    Xdo("mousemove --window " + std::to_string(mine) + " 361 128 click 1");
    ASSERT_TRUE(Poll([&] { return Capture(mine) && ColumnLuma(200, 500) < before - 5; }, 20)) << "the look did not apply";
    ASSERT_TRUE(Steady(mine));
    const double graded = ColumnLuma(200, 500);

    ASSERT_EQ(engine_.Init(0), 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(Capture(mine));
    EXPECT_NE(At(5, 25), dimmedGrey) << "loading the engine asked the user something";

    HdFrame frame;
    const std::vector<uint8_t> look = ExposureLook(dir_, {-1.0});
    auto session = Session(frame.Desc(), look, 0);
    ::Window hosts = 0;
    ASSERT_TRUE(Poll([&] { return (hosts = x11_.FindWindow("Revivazero (Radivaro)", mine)) != 0; }, 90))
        << "the host did not get an editor of its own";
    const int middle = (kAreaTop + kAreaBottom) / 2;
    ASSERT_TRUE(Poll([&] { return Capture(hosts) && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 50; }, 60));
    ASSERT_TRUE(Answer(session, hosts, "Escape"));
    EXPECT_EQ(session.get(), 0);

    const int hostsEditor = Engine().editorChildPid;
    engine_.Exit(false);
    if (hostsEditor > 0) {
        EXPECT_TRUE(Poll([&] { return Platform::ReapProcess(hostsEditor); }, 20)) << "the host's editor stayed";
    }
    Engine().editorChildPid = 0;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(kill(user, 0), 0) << "the host ended the user's editor";
    ASSERT_TRUE(Poll([&] { return Capture(mine) && x11_.FindWindow("Revivazero (Radivaro)", 0) == mine; }, 10));
    Save(mine, "host_left_the_users_editor.png");
    EXPECT_NE(At(5, 25), dimmedGrey) << "the host's unload asked the user something";
    EXPECT_NEAR(ColumnLuma(200, 500), graded, 3) << "the user's look changed";

    x11_.RequestClose(mine);
    EXPECT_TRUE(Poll([&] { return Platform::ReapProcess(user); }, 30)) << "the user's editor did not close";
    reaper.pid = 0;
}

// A person starts the editor while a host's session is open: it shows its own picture, the host's
// next session goes to the editor the host started, and the host's unload leaves the person's
// editor running with nothing asked.
TEST_F(HostProgram, AnEditorAPersonStartsDuringASessionIsNotTheHosts) {
    HdFrame frame;
    const std::vector<uint8_t> look = ExposureLook(dir_, {-1.0});
    const int middle = (kAreaTop + kAreaBottom) / 2;
    const auto showsFrame = [&](::Window w) {
        return Capture(w) && ColumnLuma(middle - 60, middle - 20) > ColumnLuma(middle + 20, middle + 60) + 50;
    };
    auto first = Session(frame.Desc(), look, 0);
    const ::Window hosts = WaitForWindow();
    ASSERT_NE(hosts, 0u);
    ASSERT_TRUE(Poll([&] { return showsFrame(hosts); }, 60));
    int hostsEditor = 0;
    ASSERT_TRUE(Poll([&] { return (hostsEditor = EditorInBlock()) > 0; }, 60));

    int user = 0;
    ASSERT_TRUE(Platform::StartProcess(EDITOR_PROGRAM, {}, "", user));
    Reaper reaper{user};
    ::Window mine = 0;
    ASSERT_TRUE(Poll([&] { return (mine = x11_.FindWindow("Revivazero (Radivaro)", hosts)) != 0; }, 90));
    // Its own picture from its folder (the middle column runs down the light rocket), not a black or
    // empty area, and no notice over it.
    const uint32_t dimmedGrey = (0x2E2E2E >> 1) & 0x7F7F7F;
    EXPECT_TRUE(Poll([&] { return Capture(mine) && ColumnLuma(kAreaTop + 100, kAreaBottom - 100) > 100 && At(5, 25) != dimmedGrey; }, 60))
        << "the person's editor shows " << ColumnLuma(kAreaTop + 100, kAreaBottom - 100);
    Save(mine, "host_person_editor_during_session.png");
    EXPECT_EQ(EditorInBlock(), hostsEditor) << "the person's editor took the host's words";

    ASSERT_TRUE(Answer(first, hosts, "Escape"));
    EXPECT_EQ(first.get(), 0);

    auto second = Session(frame.Desc(), look, 0);
    ::Window again = 0;
    ASSERT_TRUE(Poll([&] { return (again = x11_.FindWindow("Revivazero (Radivaro)", mine)) != 0; }, 90));
    ASSERT_TRUE(Poll([&] { return showsFrame(again); }, 60)) << "the second session did not reach the host's editor";
    EXPECT_EQ(EditorInBlock(), hostsEditor);
    ASSERT_TRUE(Capture(mine));
    EXPECT_FALSE(showsFrame(mine)) << "the host's frame went to the person's editor";
    ASSERT_TRUE(Answer(second, again, "Escape"));
    EXPECT_EQ(second.get(), 0);

    engine_.Exit(false);
    EXPECT_TRUE(Poll([&] { return Platform::ReapProcess(hostsEditor); }, 20)) << "the host's editor stayed";
    Engine().editorChildPid = 0;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(kill(user, 0), 0) << "the host's unload ended the person's editor";
    EXPECT_FALSE(Platform::ReapProcess(user));
    ASSERT_TRUE(Capture(mine));
    EXPECT_NE(At(5, 25), dimmedGrey) << "the host's unload asked the person something";
    Save(mine, "host_person_editor_after_unload.png");

    x11_.RequestClose(mine);
    EXPECT_TRUE(Poll([&] { return Platform::ReapProcess(user); }, 30)) << "the person's editor did not close";
    reaper.pid = 0;
}

// A frame too large to edit is refused with a box, which stands over an editor hidden for the host
// by then: nobody can answer it, and the host's unload still closes the editor.
TEST_F(HostProgram, UnloadingClosesAnEditorWhoseRefusalBoxNobodyCanAnswer) {
    // More pixels than the processor takes, and wider than a graphics card's largest texture.
    std::vector<uint8_t> grey(size_t{16400} * 1024, 128);
    BufferDesc d;
    d.format = kFormatGray8;
    d.pixels = grey.data();
    d.width = d.stride = 16400;
    d.height = 1024;
    const std::vector<uint8_t> look = ExposureLook(dir_, {0.0});
    auto session = Session(d, look, 0);
    ASSERT_EQ(session.wait_for(std::chrono::seconds(120)), std::future_status::ready) << "the refused frame was not handed back";
    EXPECT_EQ(session.get(), 0);
    EXPECT_TRUE(Poll([&] { return x11_.FindWindow("Revivazero (Radivaro)") == 0; }, 10)) << "the editor did not hide";

    const int editor = Engine().editorChildPid;
    ASSERT_GT(editor, 0);
    engine_.Exit(false);
    EXPECT_TRUE(Poll([&] { return Platform::ReapProcess(editor); }, 20)) << "the editor stayed under its box";
    Engine().editorChildPid = 0;
}
