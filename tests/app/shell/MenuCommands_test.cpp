#include "EditorFixture.h"
#include "support/ToolsOf.h"

#include "app/shell/commands/MenuCommands.h"
#include "app/shell/images/JpegReader.h"
#include "platform/paths/Paths.h"
#include "support/ImageFileFixtures.h"
#include "support/PngWriter.h"
#include "app/model/Parameter.h"
#include "app/model/Preferences.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/SampleImage.h"
#include "ui/frame/MenuBar.h"
#include "ui/toolkit/MenuControl.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/PrefsPanel.h"
#include "ui/toolkit/NativeImageBuffer.h"
#include "ui/tools/ToolChain.h"
#include "ui/toolkit/ImageBuffer.h"

#include <cstdio>
#include <filesystem>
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
    EXPECT_EQ(e.window->Title(), "Revivazero (Radivaro)") << "the title once the look pane stands";
    ASSERT_TRUE(e.PumpUntil([&] { return e.Picture().Width() == 640 && !e.app.GetRenderThread().FrameIntake(); }));

    Chord(*e.window, VK::Menu, 'F');
    ASSERT_TRUE(e.PumpUntil([&] { return bar->IsOpen(); }, 5));
    WritePng(std::string(SHELL_PNG_DIR) + "/editor_file_menu.png", e.window->Frame(), e.window->ClientWidth(),
             e.window->ClientHeight());
    auto state = [&](uint32_t command) {
        const auto& items = bar->Menu(0).items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].command == command) return bar->ItemState(static_cast<int>(i));
        return AppFrame::CommandState{false, true, {}};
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
// shell: a target full of shell syntax reaches the opener unchanged. When the help file is missing,
// no opener is installed or the opener fails, a message says so with the file's path or the address
// and the reason (a headless editor shows its messages on the error stream). In an editor a host
// started, the opener is not told the host's process: an editor it started in turn would serve that host.
TEST(MenuCommands, HelpAndSupportStartTheDesktopOpenerOrSayWhyNot) {
    TempDir dir;
    const std::string log = dir / "args.txt";
    {
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"${RADIVARO_HOST_PROCESS-none}\" > '" << log << ".tmp'\n"
               << "/bin/mv '" << log << ".tmp' '" << log << "'\n"
               << "case \"$1\" in *fails*) exit 4;; *signal*) kill -TERM $$;;\n"
               << "  *browser*) while [ ! -e \"$1.closed\" ]; do /bin/sleep 0.01; done; exit 3;; esac\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", dir.Path());
    ScopedEnv host(SharedControlBlock::kHostProcessVariable, std::to_string(getpid()));
    HeadlessEditor e;
    MenuCommands& commands = e.app.Commands();
    const std::string odd = dir / "a b;$(touch x)'.html";
    std::ofstream(odd) << "<html></html>";
    const auto shown = [&](const std::function<void()>& action) {
        testing::internal::CaptureStderr();
        action();
        return testing::internal::GetCapturedStderr();
    };
    auto argsOf = [&](const std::string& target) {
        std::remove(log.c_str());
        EXPECT_EQ(shown([&] { commands.OpenWithDesktop(target); }), "");
        for (int i = 0; i < 500 && !Platform::FileExists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        std::string count, first, hostProcess;
        std::getline(in, count);
        std::getline(in, first);
        std::getline(in, hostProcess);
        return count + "|" + first + "|" + hostProcess;
    };
    EXPECT_EQ(argsOf(odd), "1|" + odd + "|none");
    EXPECT_FALSE(Platform::FileExists(dir / "x"));
    EXPECT_EQ(argsOf(kSupportAddress), std::string("1|") + kSupportAddress + "|none");

    const std::string helpText = "The help could not be opened. It is the file:\r\r";
    const std::string missing = "\r\rThe file does not exist.\n", failed = "\r\rThe program that opens it (xdg-open) failed.\n",
                      noOpener = "\r\rNo program to open it (xdg-open) was found.\n";
    EXPECT_EQ(shown([&] { commands.OpenWithDesktop(dir / "missing.html"); }), helpText + (dir / "missing.html") + missing);
    // An opener that fails is heard of once it has ended.
    const std::string failing = dir / "fails.html";
    std::ofstream(failing) << "<html></html>";
    EXPECT_EQ(shown([&] { commands.OpenWithDesktop(failing); }), "");
    std::string later;
    for (int i = 0; i < 500 && later.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        later = shown([&] { commands.ReapFinished(); });
    }
    EXPECT_EQ(later, helpText + failing + failed);

    // A browser the opener ran (or became) is the user's to close: its end is no failure to open.
    const auto endsSilently = [&](const std::string& page, const std::function<void()>& close) {
        std::ofstream(page) << "<html></html>";
        std::string said = shown([&] { commands.OpenWithDesktop(page); });
        const auto started = std::chrono::steady_clock::now();
        // Seen running past the hand-over time first.
        while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(200)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            said += shown([&] { commands.ReapFinished(); });
        }
        close();
        for (int i = 0; i < 500 && commands.HasOpeners(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            said += shown([&] { commands.ReapFinished(); });
        }
        EXPECT_FALSE(commands.HasOpeners()) << page;
        EXPECT_EQ(said, "") << page;
    };
    commands.SetHandOverTime(std::chrono::milliseconds(50));
    endsSilently(dir / "signal.html", [] {});
    endsSilently(dir / "browser.html", [&] { std::ofstream(dir / "browser.html.closed") << ""; });
    commands.SetHandOverTime(std::chrono::milliseconds(10000));

    ScopedEnv none("PATH", dir / "nowhere");
    EXPECT_EQ(shown([&] { commands.OpenWithDesktop(odd); }), helpText + odd + noOpener);
    EXPECT_EQ(shown([&] { commands.OpenWithDesktop(kSupportAddress); }),
              std::string("The page could not be opened. Its address is:\r\r") + kSupportAddress + noOpener);
}

namespace {
bool Enabled(DUrirudADEdu& app, uint32_t command) {
    AppFrame::CommandState state;
    if (!app.MainWindow()->RouteCommand(command, &state)) return false;
    return state.enabled;
}
}  // namespace

// The enable rules by tab and queue, and Undo and Redo on their keys.
TEST(MenuCommands, TheRulesFollowTheTabAndTheQueueAndTheKeysUndoAndRedo) {
    namespace VK = Platform::VirtualKey;
    namespace Command = AppFrame::Command;
    HeadlessEditor e;
    TempDir dir;
    e.app.GetPipeline().SetRenderMethod(1, false);
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.PumpUntil([&] { return e.Picture().Width() == 640 && !e.app.GetRenderThread().FrameIntake(); }));
    MainPanel& panel = *e.app.ActiveView()->MainPanel();
    for (uint32_t command : {Command::NewLook, Command::OpenImage, Command::SaveImage, Command::Preferences, Command::Exit,
                             Command::About, Command::Support, Command::Help})
        EXPECT_TRUE(Enabled(e.app, command)) << command;
    for (uint32_t command : {Command::OpenLook, Command::SaveLook, Command::RecentFile, Command::Undo, Command::Redo,
                             Command::Delete, Command::Cut, Command::Copy, Command::Paste, Command::NextPane})
        EXPECT_FALSE(Enabled(e.app, command)) << command;

    // The strength to 0, as its scrubber does, is one undo step.
    panel.Find("Strength")->EditPosition(0.0);
    panel.OnMouseUp(0, 0, 0);
    EXPECT_TRUE(Enabled(e.app, Command::Undo));
    // On another tab the look's commands and its undo step are grey, and so are their keys.
    panel.SwitchTab(MainPanel::kInputTab);
    for (uint32_t command : {Command::NewLook, Command::OpenImage, Command::SaveImage, Command::Undo})
        EXPECT_FALSE(Enabled(e.app, command)) << command;
    Chord(*e.window, VK::Control, 'Z');
    e.PumpUntil([] { return false; }, 1);
    EXPECT_DOUBLE_EQ(panel.GetValueByName("Strength"), 0) << "Ctrl+Z on the Input tab does nothing";
    panel.SwitchTab(MainPanel::kLookTab);

    Chord(*e.window, VK::Control, 'Z');
    ASSERT_TRUE(e.PumpUntil([&] { return panel.GetValueByName("Strength") == 100; }, 5));
    EXPECT_TRUE(Enabled(e.app, Command::Redo));
    Step(*e.window, ScriptStep::KeyPress, VK::Control);
    Chord(*e.window, VK::Shift, 'Z');
    Step(*e.window, ScriptStep::KeyRelease, VK::Control);
    ASSERT_TRUE(e.PumpUntil([&] { return panel.GetValueByName("Strength") == 0; }, 5));

    // A tool selected: Delete is offered, and New Look empties the chain in one undoable step.
    {
        CriticalSectionLock hold(e.app.GetPipeline().renderLock);
        e.app.GetPipeline().AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(panel, e.app.GetPipeline());
    panel.SelectTool(0);
    EXPECT_TRUE(Enabled(e.app, Command::Delete));
    Chord(*e.window, VK::Control, 'N');
    ASSERT_TRUE(e.PumpUntil([&] { return panel.GetLookPane()->Chain()->ToolCount() == 0; }, 5));
    EXPECT_DOUBLE_EQ(panel.GetValueByName("Strength"), 100) << "a new look starts at full strength";
    panel.Undo();
    EXPECT_EQ(panel.GetLookPane()->Chain()->ToolCount(), 1);

    // While files are queued, pictures are neither opened nor saved by hand.
    const std::string in = dir / "in", out = dir / "out";
    std::filesystem::create_directories(in);
    std::filesystem::create_directories(out);
    WriteBytes(in + "/a.jpg", MakeJpeg(32, 24, JpegLayout::kBaseline, [](int x, int y) { return Quadrants(x, y, 32, 24); }));
    ASSERT_TRUE(e.app.QueueImageFolder(in, out));
    EXPECT_FALSE(Enabled(e.app, Command::OpenImage));
    EXPECT_FALSE(Enabled(e.app, Command::SaveImage));
    e.app.ExitInstance();
}

// Ctrl+Z pressed while the strength is still being dragged is not lost: it waits for the drag to
// end and takes that drag back, from an empty history and with an earlier step before it alike.
TEST(MenuCommands, AnUndoPressedDuringAnEditActsOnceTheEditIsIn) {
    namespace VK = Platform::VirtualKey;
    HeadlessEditor e;
    e.app.GetPipeline().SetRenderMethod(1, false);
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.PumpUntil([&] { return e.Picture().Width() == 640 && !e.app.GetRenderThread().FrameIntake(); }));
    MainPanel& panel = *e.app.ActiveView()->MainPanel();
    ASSERT_TRUE(e.PumpUntil([&] { return panel.UndoCount() == 0 && panel.GetLookPane()->StrengthControl(); }, 5));
    Rect field;
    // The scrubber itself, right of its caption.
    ControlPane* strength = panel.GetLookPane()->StrengthControl()->ChildWithId('strn');
    ASSERT_NE(strength, nullptr);
    strength->GetBounds(field);
    strength->LocalToWindow(field);
    const int x = (field.left + field.right) / 2, y = (field.top + field.bottom) / 2;
    auto moveTo = [&](int toX) {
        ScriptStep move;
        move.kind = ScriptStep::MoveTo;
        move.x = toX;
        move.y = y;
        e.window->Inject(move);
    };
    const struct {
        double before;  // the strength the history ends at before the drag; 100 is none
        int undoSteps;
    } cases[] = {{100, 0}, {70, 1}};
    for (const auto& c : cases) {
        if (c.before != 100) {
            panel.Find("Strength")->EditPosition(c.before / 100);
            panel.OnMouseUp(0, 0, 0);
        }
        ASSERT_EQ(panel.UndoCount(), c.undoSteps);
        moveTo(x);
        Step(*e.window, ScriptStep::Press);
        for (int i = 1; i <= 4; ++i) moveTo(x - 5 * i);  // the drag goes on: the button stays down
        ASSERT_TRUE(e.PumpUntil([&] { return panel.GetValueByName("Strength") < c.before; }, 5)) << c.before;
        Chord(*e.window, VK::Control, 'Z');
        e.PumpUntil([] { return false; }, 1);
        EXPECT_LT(panel.GetValueByName("Strength"), c.before) << "the undo waits while the button is down";
        Step(*e.window, ScriptStep::Release);
        EXPECT_TRUE(e.PumpUntil([&] { return panel.GetValueByName("Strength") == c.before; }, 5))
            << c.before << ": the drag is taken back, not the step before it: " << panel.GetValueByName("Strength");
        EXPECT_EQ(panel.UndoCount(), c.undoSteps);
        EXPECT_EQ(panel.RedoCount(), 1);
        panel.ClearRedoList();
    }
    e.app.ExitInstance();
}

// The preferences dialog through the menu: a hold time typed and accepted is kept and shown at the
// next opening; Escape leaves it. The about box ends with Escape.
TEST(MenuCommands, ThePreferencesLastAndTheAboutBoxCloses) {
    namespace VK = Platform::VirtualKey;
    namespace Command = AppFrame::Command;
    HeadlessEditor e;
    e.app.GetPipeline().SetRenderMethod(1, false);
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.PumpUntil([&] { return e.Picture().Width() == 640 && !e.app.GetRenderThread().FrameIntake(); }));
    CPrefsPanelDialog& dialog = e.app.Commands().PreferencesDialog();
    PrefsPanel& prefs = dialog.Prepare(nullptr);
    // The hold time's value field, where the dialog centres the panel in the window.
    ControlPane* hold = nullptr;
    for (int i = 0; i < prefs.ChildCount(); ++i)
        if (ControlPane* row = prefs.ChildAt(i); row->ChildAt(0) && row->ChildAt(0)->Id() == 'hold') hold = row->ChildAt(0);
    ASSERT_NE(hold, nullptr);
    Rect field;
    hold->GetBounds(field);
    hold->LocalToParent(field);
    hold->Parent()->LocalToParent(field);
    const int w = e.window->ClientWidth(), h = e.window->ClientHeight();
    const int left = (w - prefs.GetRect().Width()) / 2, top = (h - prefs.GetRect().Height() + 20) / 2;
    ScriptStep move;
    move.kind = ScriptStep::MoveTo;
    move.x = left + (field.left + field.right) / 2;
    move.y = top + (field.top + field.bottom) / 2;
    e.window->Inject(move);
    Step(*e.window, ScriptStep::Press);
    Step(*e.window, ScriptStep::Release);
    Step(*e.window, ScriptStep::DoubleClick);
    Step(*e.window, ScriptStep::Release);
    Step(*e.window, ScriptStep::Text, 0, "7");
    // The first Enter ends the typing, the second is the dialog's OK; Escape after them would only
    // end a dialog that did not take them.
    Step(*e.window, ScriptStep::Key, VK::Return);
    Step(*e.window, ScriptStep::Key, VK::Return);
    Step(*e.window, ScriptStep::Key, VK::Escape);
    ASSERT_TRUE(e.app.MainWindow()->RouteCommand(Command::Preferences, nullptr));
    EXPECT_EQ(Preferences::Instance().AutoShowSpeed, 71);
    EXPECT_DOUBLE_EQ(dialog.Prepare(nullptr).GetValueByName("AutoShowSpeed"), 7) << "the next opening shows it";

    Step(*e.window, ScriptStep::Key, VK::Escape);
    ASSERT_TRUE(e.app.MainWindow()->RouteCommand(Command::Preferences, nullptr));
    EXPECT_EQ(Preferences::Instance().AutoShowSpeed, 71);

    Step(*e.window, ScriptStep::Key, VK::Escape);
    ASSERT_TRUE(e.app.MainWindow()->RouteCommand(Command::About, nullptr));
    e.app.ExitInstance();
}

// "Sample View Uses: Sample Image" chosen in the box: at OK the looks' thumbnails are drawn on the
// program's sample picture, not on the current frame, without waiting for another picture.
TEST(MenuCommands, TheSamplePictureChoiceTakesEffectAtOK) {
    namespace VK = Platform::VirtualKey;
    TempDir pictures;
    WriteBytes(pictures / "sample.jpg", MakeJpeg(240, 160, JpegLayout::kBaseline, [](int, int) { return Rgba{250, 0, 250, 255}; }));
    HeadlessEditor e;
    e.app.GetPipeline().SetRenderMethod(1, false);
    ASSERT_TRUE(e.app.InitInstance());
    ASSERT_TRUE(e.PumpUntil([&] { return e.Picture().Width() == 640 && !e.app.GetRenderThread().FrameIntake(); }));
    SampleImage& sample = SampleImage::Instance();
    sample.SetProgramFolder(pictures.Path());
    ASSERT_EQ(Preferences::Instance().SampleLook, 0);
    const auto magenta = [&] {
        if (sample.image.width <= 0) return false;
        const uint32_t p = sample.image.Row(sample.image.height / 2)[sample.image.width / 2].argb;
        return (p >> 16 & 0xFF) > 230 && (p >> 8 & 0xFF) < 25 && (p & 0xFF) > 230;
    };
    // The thumbnails' picture made from the frame, and no new frame due to make it again.
    Pipeline& pipeline = e.app.GetPipeline();
    ASSERT_TRUE(e.PumpUntil([&] { return sample.image.height == 80 && !pipeline.TestAndClearChange(Pipeline::kChangeInputView, false); }));
    ASSERT_FALSE(magenta()) << "the current frame at the start";

    // Where the box puts the menu of the sample row: measured on the panel, then clicked in the box.
    CPrefsPanelDialog& dialog = e.app.Commands().PreferencesDialog();
    PrefsPanel& prefs = dialog.Prepare(nullptr);
    ControlPane* popup = prefs.FindById('smpl');
    ASSERT_NE(popup, nullptr);
    Rect button;
    popup->GetWindowRect(button);
    const Point press{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    popup->MouseDown(nullptr, press.x - button.left, press.y - button.top);
    auto* menu = dynamic_cast<MenuControl*>(prefs.ActivePopup());
    ASSERT_NE(menu, nullptr);
    Rect item = menu->ItemRect(1);
    menu->LocalToWindow(item);
    prefs.ClosePopup();
    const int w = e.window->ClientWidth(), h = e.window->ClientHeight();
    const int left = (w - prefs.GetRect().Width()) / 2, top = (h - prefs.GetRect().Height() + 20) / 2;
    const auto pointer = [&](ScriptStep::Kind kind, int x = 0, int y = 0, int ms = 0) {
        ScriptStep step;
        step.kind = kind;
        step.x = x;
        step.y = y;
        step.milliseconds = ms;
        e.window->Inject(step);
    };
    pointer(ScriptStep::MoveTo, left + press.x, top + press.y);
    pointer(ScriptStep::Press);
    pointer(ScriptStep::Release);
    pointer(ScriptStep::Wait, 0, 0, 60);
    pointer(ScriptStep::MoveTo, left + (item.left + item.right) / 2, top + (item.top + item.bottom) / 2);
    pointer(ScriptStep::Press);
    pointer(ScriptStep::Release);
    pointer(ScriptStep::Wait, 0, 0, 300);
    Step(*e.window, ScriptStep::Key, VK::Return);
    Step(*e.window, ScriptStep::Key, VK::Escape);
    ASSERT_TRUE(e.app.MainWindow()->RouteCommand(AppFrame::Command::Preferences, nullptr));
    EXPECT_EQ(Preferences::Instance().SampleLook, 1);
    EXPECT_TRUE(e.PumpUntil(magenta, 20)) << "the thumbnails' picture is still the frame";
    Preferences::Instance().SampleLook = 0;
    sample.SetProgramFolder("");
    e.app.ExitInstance();
}

// The about box's picture, with the version over it; the host's word 15 picks the other picture.
TEST(MenuCommands, TheAboutBoxShowsItsPictureAndTheVersion) {
    EXPECT_EQ(CSplashDialog(0).PictureId(), 1001);
    EXPECT_EQ(CSplashDialog(14).PictureId(), 1001);
    EXPECT_EQ(CSplashDialog(15).PictureId(), 1002);
    std::vector<uint32_t> accents;
    for (uint32_t word : {0u, 15u}) {
        CSplashDialog about(word);
        TopControlPane& pane = about.Content();
        NativeImageBuffer picture;
        picture.Allocate(CSplashDialog::kWidth, CSplashDialog::kHeight, false);
        picture.FillRect(0, 0, CSplashDialog::kWidth, CSplashDialog::kHeight, 0xFF000000, 256, nullptr);
        pane.DrawTree({0, 0, CSplashDialog::kWidth, CSplashDialog::kHeight}, {0, 0}, picture);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < picture.Height(); ++y) pixels.insert(pixels.end(), picture.Row(y), picture.Row(y) + picture.Width());
        WritePng(std::string(SHELL_PNG_DIR) + "/about_" + std::to_string(word) + ".png", pixels, picture.Width(), picture.Height());
        // The version's light text stands in the dark band right of "DL".
        int light = 0;
        for (int y = 200; y < 215; ++y)
            for (int x = 160; x < 230; ++x) light += (picture.PixelAt(x, y) & 0xFF) > 180;
        EXPECT_GT(light, 10) << word;
        // The iris's opening carries each picture's accent.
        accents.push_back(picture.PixelAt(104 + 18, 100 + 18) & 0xFFFFFF);
    }
    EXPECT_NE(accents[0], accents[1]) << "two pictures";
}
