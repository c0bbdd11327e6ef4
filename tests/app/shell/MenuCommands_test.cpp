#include "EditorFixture.h"

#include "app/shell/commands/MenuCommands.h"
#include "app/shell/images/JpegReader.h"
#include "platform/paths/Paths.h"
#include "support/ImageFileFixtures.h"
#include "support/PngWriter.h"
#include "ui/frame/MenuBar.h"
#include "ui/toolkit/ImageBuffer.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

using namespace TestSupport;
using Platform::ScriptStep;

TEST(MenuCommands, TheProposedNameTakesOutFromTheFileNameAlone) {
    const std::string longFolder = "/" + std::string(230, 'd');
    const struct {
        std::string last, proposed;
    } cases[] = {
        {"", "Processed.jpg"},
        {"/pictures/shot.tif", "/pictures/shot_out.tif"},
        {"shot.jpg", "shot_out.jpg"},
        {"/pictures/my.dir/frame", "/pictures/my.dir/frame"},
        {"/pictures/my.dir/frame.v2.jpg", "/pictures/my.dir/frame.v2_out.jpg"},
        {longFolder + "/shot.tif", longFolder + "/shot_out.tif"},  // no cut at 200 characters
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultOutputName(c.last), c.proposed) << c.last;
    EXPECT_EQ(HelpFilePath("/opt/editor"), "/opt/editor/Help/Radivaro/DO_Ruvovezo_z1.0_Arede.html");
}

namespace {
void Step(Platform::HeadlessWindow& w, ScriptStep::Kind kind, int key = 0, const std::string& text = {}) {
    ScriptStep s;
    s.kind = kind;
    s.key = key;
    s.text = text;
    w.Inject(s);
}
void Chord(Platform::HeadlessWindow& w, int modifier, int key) {
    Step(w, ScriptStep::KeyPress, modifier);
    Step(w, ScriptStep::Key, key);
    Step(w, ScriptStep::KeyRelease, modifier);
}
}  // namespace

// The editor's menu bar and its file commands, driven by keys: Alt+F, Ctrl+O with a typed path,
// Ctrl+S with the proposed name.
TEST(MenuCommands, TheMenuBarOpensAndSavesPicturesThroughTheFileDialog) {
    namespace VK = Platform::VirtualKey;
    HeadlessEditor e;
    TempDir dir;
    e.app.GetPipeline().SetRenderMethod(1, false);
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_EQ(e.app.PendingErrorCode(), 0) << e.app.PendingErrorText();
    AppFrame::MenuBar* bar = e.app.MainWindow()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(e.PumpUntil([&] { return e.Picture().Width() == 640 && !e.app.GetRenderThread().FrameIntake(); }));

    Chord(*e.window, VK::Menu, 'F');
    ASSERT_TRUE(e.PumpUntil([&] { return bar->IsOpen(); }, 5));
    WritePng(std::string(SHELL_PNG_DIR) + "/editor_file_menu.png", e.window->Frame(), e.window->ClientWidth(),
             e.window->ClientHeight());
    auto state = [&](uint32_t command) {
        const auto& items = bar->Menu(0).items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].command == command) return bar->ItemState(static_cast<int>(i));
        return AppFrame::CommandState{false, true};
    };
    EXPECT_FALSE(state(AppFrame::Command::OpenLook).enabled);
    EXPECT_FALSE(state(AppFrame::Command::SaveLook).enabled);
    EXPECT_TRUE(state(AppFrame::Command::OpenImage).enabled);
    EXPECT_TRUE(state(AppFrame::Command::SaveImage).enabled);
    EXPECT_TRUE(state(AppFrame::Command::Exit).enabled);
    Step(*e.window, ScriptStep::Key, VK::Escape);
    ASSERT_TRUE(e.PumpUntil([&] { return !bar->IsOpen(); }, 5));

    const std::string in = dir / "shot.jpg";
    WriteBytes(in, MakeJpeg(120, 80, JpegLayout::kBaseline, [](int x, int y) { return Quadrants(x, y, 120, 80); }));
    Chord(*e.window, VK::Control, 'O');
    Step(*e.window, ScriptStep::Text, 0, in);
    Step(*e.window, ScriptStep::Key, VK::Return);
    ASSERT_TRUE(e.PumpUntil([&] {
        return e.Picture().Width() == 120 && e.Picture().Height() == 80 && !e.app.GetRenderThread().FrameIntake();
    }, 20)) << e.Picture().Width();
    EXPECT_EQ(e.app.LastImagePath(), in);
    e.PumpUntil([] { return false; }, 1);  // the render of the new picture settles

    // Ctrl+S proposes shot_out.jpg beside it; Enter writes it.
    Chord(*e.window, VK::Control, 'S');
    Step(*e.window, ScriptStep::Key, VK::Return);
    const std::string out = dir / "shot_out.jpg";
    ASSERT_TRUE(e.PumpUntil([&] { return Platform::FileExists(out); }, 20));
    ImageBuffer back;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadFile(out, back)) << reader.LastError();
    EXPECT_EQ(back.Width(), 120);
    EXPECT_EQ(back.Height(), 80);
    e.app.ExitInstance();
}

// Help and Support start xdg-open (found on PATH) with the target as one argument, never through a
// shell: a target full of shell syntax reaches the opener unchanged.
TEST(MenuCommands, HelpAndSupportStartTheDesktopOpenerWithAnArgumentList) {
    TempDir dir;
    const std::string log = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << log << ".tmp'\n/bin/mv '" << log << ".tmp' '" << log << "'\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", dir.Path());
    HeadlessEditor e;
    MenuCommands& commands = e.app.Commands();
    const std::string odd = dir / "a b;$(touch x)'.html";
    auto argsOf = [&](const std::string& target) {
        std::remove(log.c_str());
        EXPECT_TRUE(commands.OpenWithDesktop(target));
        for (int i = 0; i < 500 && !Platform::FileExists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        std::string count, first;
        std::getline(in, count);
        std::getline(in, first);
        return count + "|" + first;
    };
    EXPECT_EQ(argsOf(odd), "1|" + odd);
    EXPECT_FALSE(Platform::FileExists(dir / "x"));
    EXPECT_EQ(argsOf(kSupportAddress), std::string("1|") + kSupportAddress);
    ScopedEnv none("PATH", dir / "nowhere");
    EXPECT_FALSE(commands.OpenWithDesktop("/x.html")) << "no opener: a quiet failure";
}
