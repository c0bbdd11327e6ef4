#include "ui/frame/Application.h"
#include "ui/frame/Dialog.h"
#include "ui/frame/Document.h"
#include "ui/frame/SingleDocTemplate.h"
#include "ui/frame/View.h"
#include "platform/ExceptionInfo.h"
#include "platform/text/Utf8.h"
#include "platform/window/HeadlessWindow.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/TopControlPane.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace AppFrame;
using Platform::ScriptStep;

namespace {

struct Root : TopControlPane {
    using TopControlPane::TopControlPane;
    void DeclareParameters() override {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF102030, 256, nullptr);
    }
};

// An application whose targets record the commands they run: the view answers 1 and 5, the document
// 2, the frame 3 and 5, the application 4 and 5.
struct TestApp : Application {
    std::vector<std::string> ran;
    Platform::HeadlessWindow* window = nullptr;
    std::unique_ptr<Root> root;
    bool commandFiveEnabled = true;

    TestApp()
        : Application([this](const std::string&, int w, int h, std::string&) {
              auto made = std::make_unique<Platform::HeadlessWindow>(w, h);
              window = made.get();
              return made;
          }) {}

    bool InitInstance() override {
        auto view = [this] {
            auto v = std::make_unique<View>();
            v->MapCommand(1, [this] { ran.push_back("view 1"); });
            v->MapCommand(5, [this] { ran.push_back("view 5"); },
                          [this](CommandState& s) {
                              s.enabled = commandFiveEnabled;
                              s.checked = true;
                          });
            return v;
        };
        auto document = [this] {
            auto d = std::make_unique<Document>();
            d->MapCommand(2, [this] { ran.push_back("document 2"); });
            return d;
        };
        auto frame = [this] {
            auto f = std::make_unique<FrameWindow>();
            f->MapCommand(3, [this] { ran.push_back("frame 3"); });
            f->MapCommand(5, [this] { ran.push_back("frame 5"); });
            f->Accelerators().Add('Z', true, false, false, 2);
            return f;
        };
        AddDocTemplate(std::make_unique<SingleDocTemplate>("Test\n\nTest", document, frame, view));
        MapCommand(4, [this] { ran.push_back("app 4"); });
        MapCommand(5, [this] { ran.push_back("app 5"); });
        std::string error;
        if (!ProcessShellCommand(error)) return false;
        root = std::make_unique<Root>(Rect{0, 0, window->ClientWidth(), window->ClientHeight()});
        EnsureBackBuffer(window->ClientWidth(), window->ClientHeight());
        MainWindow()->GetActiveView()->SetRoot(root.get());
        MainWindow()->ShowWindow(true);
        return true;
    }

    int ExitInstance() override {
        if (MainWindow() && MainWindow()->GetActiveView()) MainWindow()->GetActiveView()->SetRoot(nullptr);
        FreeBackBuffer();
        return Application::ExitInstance();
    }

    void Key(int key, bool control = false) {
        ScriptStep s;
        if (control) {
            s.kind = ScriptStep::KeyPress;
            s.key = Platform::VirtualKey::Control;
            window->Inject(s);
        }
        s.kind = ScriptStep::Key;
        s.key = key;
        window->Inject(s);
        if (control) {
            s.kind = ScriptStep::KeyRelease;
            s.key = Platform::VirtualKey::Control;
            window->Inject(s);
        }
    }
    void Click(int x, int y) {
        ScriptStep s;
        s.kind = ScriptStep::MoveTo;
        s.x = x;
        s.y = y;
        window->Inject(s);
        s.kind = ScriptStep::Press;
        window->Inject(s);
        s.kind = ScriptStep::Release;
        window->Inject(s);
    }
};

}  // namespace

TEST(AppFrame, CommandsGoToViewDocumentFrameAndApplicationInThatOrder) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    FrameWindow& frame = *app.MainWindow();
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u}) EXPECT_TRUE(frame.RouteCommand(id, nullptr)) << id;
    EXPECT_FALSE(frame.RouteCommand(9, nullptr));
    EXPECT_EQ(app.ran, (std::vector<std::string>{"view 1", "document 2", "frame 3", "app 4", "view 5"}));

    CommandState state;
    ASSERT_TRUE(frame.RouteCommand(5, &state));
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(state.checked);
    ASSERT_TRUE(frame.RouteCommand(3, &state));
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checked) << "the state is filled in afresh";

    // A disabled command is still the view's, so it does not fall through to the frame, and it does nothing.
    app.commandFiveEnabled = false;
    app.ran.clear();
    EXPECT_TRUE(frame.RouteCommand(5, nullptr));
    EXPECT_TRUE(app.ran.empty());
    app.ExitInstance();
}

TEST(AppFrame, AcceleratorsRunTheirCommandAndTheCloseRequestEndsTheLoop) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    app.Key('Z');        // no control key: not the accelerator
    app.Key('Z', true);  // control-Z: command 2
    for (int i = 0; i < 20 && app.PumpMessages(0);) ++i;
    EXPECT_EQ(app.ran, (std::vector<std::string>{"document 2"}));

    Platform::WindowEvent close;
    close.kind = Platform::WindowEventKind::Close;
    app.window->Queue(close);
    for (int i = 0; i < 50 && app.PumpMessages(0); ++i) {
    }
    EXPECT_TRUE(app.QuitPosted());
    EXPECT_EQ(app.MainWindow()->Window(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// With nothing to poll the loop sleeps until an event; a timed wait that runs out is a poll, and runs
// one idle pass (an editor serving a host reads its requests there).
TEST(AppFrame, ATimedWaitThatRunsOutRunsOneIdlePass) {
    struct PollingApp : TestApp {
        int idles = 0;
        bool OnIdle(long) override {
            ++idles;
            return false;
        }
    } app;
    ASSERT_TRUE(app.InitInstance());
    for (int i = 0; i < 20 && app.PumpMessages(0); ++i) {
    }
    const int settled = app.idles;
    app.window->StopTimer();
    app.PumpMessages(-1);
    EXPECT_EQ(app.idles, settled) << "nothing came: no idle pass";
    for (int i = 0; i < 3; ++i) app.PumpMessages(50);
    EXPECT_EQ(app.idles, settled + 3);
    app.ExitInstance();
}

// The wait cursor stands while its scope lasts and gives the arrow back, also when the work under it
// throws; a frame without a window has no cursor to change.
TEST(AppFrame, TheWaitCursorEndsWithItsScopeWhateverHappensInIt) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    const int before = app.window->CursorChanges();
    try {
        WaitCursor wait(*app.MainWindow());
        EXPECT_EQ(app.window->Cursor(), Platform::CursorShape::Wait);
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(app.window->Cursor(), Platform::CursorShape::Arrow);
    EXPECT_EQ(app.window->CursorChanges(), before + 2);
    FrameWindow bare;
    { WaitCursor nothing(bare); }
    EXPECT_EQ(app.ExitInstance(), 0);
}

namespace {
// Where a dialog's button stands in the window (the box is centred under a 20-pixel caption).
Point ButtonCentre(const Platform::HeadlessWindow& w, int boxUnitsW, int boxUnitsH, int x, int y, int bw, int bh) {
    const int left = (w.ClientWidth() - Dialog::UnitsToPixelsX(boxUnitsW)) / 2;
    const int top = (w.ClientHeight() - Dialog::UnitsToPixelsY(boxUnitsH) - 20) / 2 + 20;
    return {left + Dialog::UnitsToPixelsX(x) + Dialog::UnitsToPixelsX(bw) / 2,
            top + Dialog::UnitsToPixelsY(y) + Dialog::UnitsToPixelsY(bh) / 2};
}
}  // namespace

TEST(AppFrame, ModalDialogsEndByTheirButtonsEnterEscapeOrTheCloseRequest) {
    struct Case {
        const char* what;
        std::function<void(TestApp&)> input;
        int result;
    };
    const Case cases[] = {
        {"Enter presses the default button", [](TestApp& a) { a.Key(Platform::VirtualKey::Return); }, 7},
        {"Escape cancels", [](TestApp& a) { a.Key(Platform::VirtualKey::Escape); }, Dialog::kCancel},
        {"a click on Cancel", [](TestApp& a) {
             const Point p = ButtonCentre(*a.window, 200, 60, 120, 35, 50, 14);
             a.Click(p.x, p.y);
         }, Dialog::kCancel},
        {"a click on the default button", [](TestApp& a) {
             const Point p = ButtonCentre(*a.window, 200, 60, 40, 35, 50, 14);
             a.Click(p.x, p.y);
         }, 7},
        {"a click beside the box does nothing, then Escape", [](TestApp& a) {
             a.Click(3, 3);
             a.Key(Platform::VirtualKey::Escape);
         }, Dialog::kCancel},
        {"the close request cancels", [](TestApp& a) {
             Platform::WindowEvent close;
             close.kind = Platform::WindowEventKind::Close;
             a.window->Queue(close);
         }, Dialog::kCancel},
    };
    for (const Case& c : cases) {
        TestApp app;
        ASSERT_TRUE(app.InitInstance());
        Dialog dialog("Question", 200, 60);
        dialog.AddText(0, "Go on?", 10, 10, 180, 12, 1);
        dialog.AddButton(7, "Go", 40, 35, 50, 14, true);
        dialog.AddButton(Dialog::kCancel, "Cancel", 120, 35, 50, 14, false);
        c.input(app);
        EXPECT_EQ(dialog.DoModal(app), c.result) << c.what;
        app.PumpMessages(0);
        EXPECT_FALSE(dialog.HasWindow());
        EXPECT_FALSE(app.QuitPosted()) << c.what << ": a dialog's close request is not the program's";
        // The view has its picture and its timer back.
        EXPECT_EQ(app.window->Frame()[5] & 0xFFFFFF, 0x102030u) << c.what;
        app.ExitInstance();
    }
}

// A request to end the program (SIGTERM) while a modal box is open cancels the box and ends the
// program as the close request does, without waiting for the user.
TEST(AppFrame, AQuitRequestUnderAModalBoxEndsTheProgram) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    Dialog dialog("Question", 200, 60);
    dialog.AddButton(7, "Go", 40, 35, 50, 14, true);
    Platform::WindowEvent quit;
    quit.kind = Platform::WindowEventKind::Quit;
    app.window->Queue(quit);
    EXPECT_EQ(dialog.DoModal(app), Dialog::kCancel);
    for (int i = 0; i < 50 && app.PumpMessages(0); ++i) {
    }
    EXPECT_TRUE(app.QuitPosted());
    EXPECT_EQ(app.MainWindow()->Window(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(AppFrame, AModelessDialogStandsOnTopOfTheTreeUntilItsWindowIsDestroyed) {
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    Dialog note("", 261, 68);
    note.AddText(1007, "", 41, 18, 168, 21, 0);
    note.SetDlgItemText(1007, "Loading image data...");
    note.SetWindowText("Load Image");
    EXPECT_EQ(note.ItemText(1007), "Loading image data...");
    EXPECT_EQ(note.Caption(), "Load Image");

    const int before = app.root->ChildCount();
    Platform::WindowEvent paint;
    paint.kind = Platform::WindowEventKind::Paint;
    app.window->Queue(paint);
    app.PumpMessages(0);
    ASSERT_TRUE(note.Create(*app.root));
    EXPECT_FALSE(note.Create(*app.root));
    EXPECT_EQ(app.root->ChildCount(), before + 1);
    app.window->Queue(paint);
    app.PumpMessages(0);
    const int cx = app.window->ClientWidth() / 2, cy = app.window->ClientHeight() / 2;
    EXPECT_NE(app.window->Frame()[static_cast<size_t>(cy) * app.window->ClientWidth() + cx] & 0xFFFFFF, 0x102030u);
    note.DestroyWindow();
    EXPECT_FALSE(note.HasWindow());
    EXPECT_EQ(app.root->ChildCount(), before);
    app.window->Queue(paint);
    app.PumpMessages(0);
    EXPECT_EQ(app.window->Frame()[static_cast<size_t>(cy) * app.window->ClientWidth() + cx] & 0xFFFFFF, 0x102030u);
    app.ExitInstance();
}

TEST(AppFrame, WithoutAWindowAMessageBoxPrintsItsText) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Sorry.\r\rNo window.", false, false), Dialog::kOk);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sorry.\r\rNo window.\n");
}

namespace {

// Counts its idle passes; the second one ends the open dialog.
struct IdleApp : TestApp {
    int idlePasses = 0;
    Dialog* dialog = nullptr;
    bool OnIdle(long count) override {
        if (++idlePasses >= 2 && dialog) dialog->EndDialog(Dialog::kOk);
        return count < 1;
    }
};

// Its first idle pass shows a message box over the open dialog; the next one reads what the window
// shows once the box is gone, then presses Escape.
struct NestingApp : TestApp {
    int boxAnswer = 0;
    uint32_t cornerAfterBox = 0;
    // A whole key press, as the window system sends it: what is left of it once the box has closed
    // on it (its character, its release) must not reach the dialog behind.
    void Press(int key) {
        Platform::ScriptStep step;
        step.kind = Platform::ScriptStep::Key;
        step.key = key;
        window->Inject(step);
    }
    bool OnIdle(long) override {
        if (boxAnswer == 0) {
            Press(Platform::VirtualKey::Return);
            boxAnswer = MessageBox(this, "A message arrived.", false, false);
            return true;
        }
        if (cornerAfterBox == 0) {
            cornerAfterBox = window->Frame()[5] & 0xFFFFFF;
            Press(Platform::VirtualKey::Escape);
        }
        return false;
    }
};

}  // namespace

// Render results and messages are served by the idle passes; a modal dialog's loop runs them, so they
// keep arriving while it is open.
TEST(AppFrame, AModalDialogsLoopRunsTheIdlePasses) {
    IdleApp app;
    ASSERT_TRUE(app.InitInstance());
    Dialog dialog("Question", 200, 60);
    dialog.AddButton(Dialog::kCancel, "Cancel", 120, 35, 50, 14, false);
    app.dialog = &dialog;
    EXPECT_EQ(dialog.DoModal(app), Dialog::kOk);
    EXPECT_GE(app.idlePasses, 2);
    EXPECT_FALSE(app.InModalLoop());
    app.ExitInstance();
}

// A message box opened from an idle pass over a dialog gives the window back to the dialog: its
// picture (the view dimmed once, not twice) and its keys.
TEST(AppFrame, AMessageBoxOverAModalDialogGivesTheWindowBackToIt) {
    NestingApp app;
    ASSERT_TRUE(app.InitInstance());
    Dialog dialog("Question", 200, 60);
    dialog.AddButton(Dialog::kCancel, "Cancel", 120, 35, 50, 14, false);
    EXPECT_EQ(dialog.DoModal(app), Dialog::kCancel);
    EXPECT_EQ(app.boxAnswer, Dialog::kOk);
    EXPECT_EQ(app.cornerAfterBox, (0x102030u >> 1) & 0x7F7F7Fu);
    EXPECT_FALSE(app.InModalLoop());
    EXPECT_EQ(app.window->Frame()[5] & 0xFFFFFF, 0x102030u) << "the view has its picture back";
    app.ExitInstance();
}

// A failure inside the view's event is shown as the application's other failures are: one
// "err.generic" box (here the error stream, the box's text without a window being the same).
TEST(AppFrame, AFailureInAnEventIsReportedLikeTheApplicationsOtherFailures) {
    struct Thrower : TopControlPane {
        using TopControlPane::TopControlPane;
        void DeclareParameters() override {}
        bool OnKeyDown(int, const ModifierKeys&) override { throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Out of memory."); }
    };
    struct ReportingApp : TestApp {
        std::vector<std::string> reports;
        void ReportFailure(int code, const std::string& text) override { reports.push_back(FailureText(code, text)); }
    };
    ReportingApp app;
    ASSERT_TRUE(app.InitInstance());
    Thrower thrower({0, 0, app.window->ClientWidth(), app.window->ClientHeight()});
    app.MainWindow()->GetActiveView()->SetRoot(&thrower);
    ScriptStep text;
    text.kind = ScriptStep::Text;
    text.text = "x";
    app.window->Inject(text);
    app.PumpMessages(0);
    EXPECT_EQ(app.reports, (std::vector<std::string>{"Sorry, an error occurred (14).\r\rOut of memory."}));
    EXPECT_EQ(thrower.GetWindowContext(), nullptr);
    app.MainWindow()->GetActiveView()->SetRoot(app.root.get());
    app.ExitInstance();
}

// A message names a file by its whole path: a word wider than the box is broken into lines that
// fit, after a '/' where one fits, and loses no character; words that fit still wrap at spaces.
TEST(AppFrame, DialogTextWrapsALongPathWholeIntoTheBox) {
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    const int width = Dialog::UnitsToPixelsX(250);
    const std::string path = "/home/someone/Pictures/graded_looks/a_folder_with_a_long_name/and_deeper_still/Help/"
                             "Radivaro/DO_Ruvovezo_z1.0_Arede.html";
    ASSERT_GT(labeler.TextWidth(path), width);
    struct Case {
        std::string text, firstLine;
        bool slashEnds;  // the path's lines but its last end at a '/'
    };
    const Case cases[] = {
        {"It is the file:\r\r" + path, "It is the file:", true},
        {"Its file: " + path + " is gone.", "Its file:", true},
        {std::string(90, 'W') + "\xc3\xa4\xc3\xa4", "", false},  // no '/'; a break must not split the 'ä'
    };
    const auto withoutSpaces = [](const std::string& text) {
        std::string kept;
        for (char ch : text)
            if (ch != ' ' && ch != '\r') kept += ch;
        return kept;
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = WrapDialogText(c.text, width);
        ASSERT_GE(lines.size(), 3u) << c.text;
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_LE(labeler.TextWidth(line), width) << line;
            EXPECT_EQ(Utf8::Decode(line).find(Utf8::kInvalid), std::u32string::npos) << line;
            if (c.slashEnds && i + 1 < lines.size() && !line.empty() && line.find(' ') == std::string::npos) {
                EXPECT_EQ(line.back(), '/') << line;
            }
            joined += line;
        }
        EXPECT_EQ(withoutSpaces(joined), withoutSpaces(c.text)) << "characters lost";
        if (!c.firstLine.empty()) {
            EXPECT_EQ(lines[0], c.firstLine);
        }
    }
    EXPECT_EQ(WrapDialogText("Sorry.\r\nThe file is gone.", width), (std::vector<std::string>{"Sorry.", "The file is gone."}));
}

// The standard buttons read the catalogue: "Abbrechen" in German.
TEST(AppFrame, MessageBoxButtonsComeFromTheCatalogue) {
    const TextCatalog german("de"), english("en");
    EXPECT_EQ(MakeMessageBox("Weiter?", true, false, german)->ItemText(Dialog::kCancel), "Abbrechen");
    EXPECT_EQ(MakeMessageBox("Weiter?", true, false, german)->ItemText(Dialog::kOk), "OK");
    EXPECT_EQ(MakeMessageBox("Go on?", true, true, english)->ItemText(Dialog::kCancel), "Cancel");
    EXPECT_EQ(MakeMessageBox("Done.", false, false, english)->ItemText(Dialog::kCancel), "");
}

// A pane dialog centres its own tree in a captioned box over the dimmed window; clicks reach the
// tree in its own coordinates, each failing event is reported (none dropped unseen), and the tree
// ends the dialog.
TEST(AppFrame, APaneDialogCentresItsTreeReportsEachFailureAndEndsOnRequest) {
    struct Content : TopControlPane {
        using TopControlPane::TopControlPane;
        PaneDialog* dialog = nullptr;
        std::vector<Point> presses;
        int failures = 2;
        void DeclareParameters() override {}
        void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
            buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF405060, 256, nullptr);
        }
        bool OnMouseDown(int x, int y, const ModifierKeys&, bool, intptr_t) override {
            if (failures-- > 0) throw App::ExceptionInfo(App::ExceptionInfo::kResource, "Broken.");
            Point p{x, y};
            WindowToLocal(p);
            presses.push_back(p);
            return true;
        }
        bool OnKeyDown(int key, const ModifierKeys&) override {
            if (key == 27) dialog->EndDialog(5);
            return true;
        }
    };
    struct ReportingApp : TestApp {
        int reports = 0;
        void ReportFailure(int, const std::string&) override { ++reports; }
    };
    ReportingApp app;
    ASSERT_TRUE(app.InitInstance());
    Content content({0, 0, 200, 100});
    PaneDialog dialog("Settings");
    content.dialog = &dialog;
    const int w = app.window->ClientWidth(), h = app.window->ClientHeight();
    const int left = (w - 200) / 2, top = (h - 100 + 20) / 2;
    for (int i = 0; i < 3; ++i) app.Click(left + 30, top + 40);
    app.Key(Platform::VirtualKey::Escape);
    EXPECT_EQ(dialog.DoModal(app, content), 5);
    EXPECT_EQ(app.reports, 2) << "each failing event is reported";
    ASSERT_EQ(content.presses.size(), 1u);
    EXPECT_EQ(content.presses[0].x, 30);
    EXPECT_EQ(content.presses[0].y, 40);
    EXPECT_EQ(content.GetRect().left, left);
    app.PumpMessages(0);
    EXPECT_EQ(app.window->Frame()[5] & 0xFFFFFF, 0x102030u) << "the view has its picture back";
    app.ExitInstance();
}
