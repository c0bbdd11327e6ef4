/*
 * Tests the menu bar and the file dialog by driving a headless window with scripted input and then
 * reading pixels and widget state. MenuApp builds a single-document application whose frame maps
 * four commands. It places a one-colour Root pane under the view and a MenuBar over it, so pixel
 * checks show what is covering what. The menu tests inject keys and clicks, pump messages, and
 * compare the commands that ran. The file dialog tests build a temporary folder and drive the
 * dialog in one of two ways: directly through HandleEvent, TypeText and Accept, or modally through
 * DoModal with every input queued before the call. Each test that creates a MenuApp calls
 * InitInstance first and ExitInstance last, and some tests also write PNG screenshots to
 * FRAME_PNG_DIR.
 */
#include "ui/frame/Application.h"
#include "ui/frame/Dialog.h"
#include "ui/frame/Document.h"
#include "ui/frame/FileDialog.h"
#include "ui/frame/MenuBar.h"
#include "ui/frame/SingleDocTemplate.h"
#include "ui/frame/View.h"
#include "platform/window/HeadlessWindow.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "platform/text/Utf8.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/TopControlPane.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace AppFrame;
using Platform::ScriptStep;

namespace {

// The view is painted in this colour, and Pixel masks to the same 24 bits, so a differing pixel
// means the bar, a drop-down or a dialog covers that spot.
constexpr uint32_t kViewColour = 0x102030;

// A pane that fills whatever it is asked to draw with kViewColour and counts the presses that
// reach it, so tests can prove that menu clicks never get through to the view.
struct Root : TopControlPane {
    using TopControlPane::TopControlPane;
    int presses = 0;
    void DeclareParameters() override {}
    // Fills only the clip area, shifted by offset, and sets the top byte, which Pixel masks off
    // again.
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF000000 | kViewColour, 256,
                        nullptr);
    }
    // Counts the press first and then defers to the base pane, so its normal handling is
    // unchanged.
    bool OnMouseDown(int x, int y, const ModifierKeys& keys, bool dbl, intptr_t extra) override {
        ++presses;
        return TopControlPane::OnMouseDown(x, y, keys, dbl, extra);
    }
};

// The main window with the main menus: New Look runs and is checked, Open Look is grey, Undo runs
// while undoEnabled, everything else has no handler.
struct MenuApp : Application {
    // Command ids in the order their handlers ran; tests compare the whole vector, so both extra
    // runs and wrong order fail.
    std::vector<uint32_t> ran;
    // Not owned here; the factory sets it when the application makes its window, and InitInstance
    // reads it right after ProcessShellCommand, so the window must exist by then.
    Platform::HeadlessWindow* window = nullptr;
    std::unique_ptr<Root> root;
    // Created with new and passed to SetMenuBar; MenuApp never deletes it.
    MenuBar* bar = nullptr;
    // Read by Undo's state callback every time its state is queried, so a test can flip it between
    // key presses and the next query sees the new value.
    bool undoEnabled = true;

    MenuApp()
        : Application([this](const std::string&, int w, int h, std::string&) {
              auto made = std::make_unique<Platform::HeadlessWindow>(w, h);
              window = made.get();
              return made;
          }) {}

    // The order matters: the template and shell command create the frame, document and view; root
    // is sized to the client area; the back buffer is made; root is attached to the view before
    // MenuBar is built over it; the window is shown last.
    bool InitInstance() override {
        // Each frame maps New Look as runnable and checked, Open Look as grey, Undo as following
        // undoEnabled, and Exit with no state callback; the keyboard test shows Exit counts as
        // enabled.
        auto frame = [this] {
            auto f = std::make_unique<FrameWindow>();
            f->MapCommand(Command::NewLook, [this] { ran.push_back(Command::NewLook); },
                          [](CommandState& s) { s.checked = true; });
            f->MapCommand(Command::OpenLook, [this] { ran.push_back(Command::OpenLook); },
                          [](CommandState& s) { s.enabled = false; });
            f->MapCommand(Command::Undo, [this] { ran.push_back(Command::Undo); },
                          [this](CommandState& s) { s.enabled = undoEnabled; });
            f->MapCommand(Command::Exit, [this] { ran.push_back(Command::Exit); });
            // The main accelerator table is what lets Ctrl+N and Ctrl+Z reach New Look and Undo in
            // the accelerator test.
            AddMainAccelerators(f->Accelerators());
            return f;
        };
        AddDocTemplate(std::make_unique<SingleDocTemplate>(
            "Test", [] { return std::make_unique<Document>(); }, frame, [] { return std::make_unique<View>(); }));
        std::string error;
        if (!ProcessShellCommand(error)) return false;
        root = std::make_unique<Root>(Rect{0, 0, window->ClientWidth(), window->ClientHeight()});
        EnsureBackBuffer(window->ClientWidth(), window->ClientHeight());
        MainWindow()->GetActiveView()->SetRoot(root.get());
        bar = new MenuBar(*MainWindow(), *root, MainMenus());
        MainWindow()->SetMenuBar(bar);
        MainWindow()->ShowWindow(true);
        return true;
    }
    // Detaches root from the active view before destroying it, so the view never holds a pointer
    // to a freed pane; the back buffer is freed afterwards.
    int ExitInstance() override {
        if (MainWindow() && MainWindow()->GetActiveView()) MainWindow()->GetActiveView()->SetRoot(nullptr);
        root.reset();
        FreeBackBuffer();
        return Application::ExitInstance();
    }

    // Queues one script step on the window; nothing is handled until Pump or a modal loop runs.
    // When dbl is set, the kind becomes DoubleClick whatever kind was passed.
    void Step(ScriptStep::Kind kind, int key = 0, int x = 0, int y = 0, bool dbl = false) {
        ScriptStep s;
        s.kind = dbl ? ScriptStep::DoubleClick : kind;
        s.key = key;
        s.x = x;
        s.y = y;
        window->Inject(s);
    }
    // Wraps the key in a press and release of the modifier, so Key('F', VK::Menu) injects Alt
    // down, F, Alt up, and the window's modifier state is set while F is handled.
    void Key(int key, int modifier = 0) {
        if (modifier) Step(ScriptStep::KeyPress, modifier);
        Step(ScriptStep::Key, key);
        if (modifier) Step(ScriptStep::KeyRelease, modifier);
    }
    // Moves to the point first, then injects either one DoubleClick step there or a Press followed
    // by a Release.
    void Click(Point p, bool dbl = false) {
        Step(ScriptStep::MoveTo, 0, p.x, p.y);
        if (dbl) Step(ScriptStep::DoubleClick, 0, p.x, p.y, true);
        else {
            Step(ScriptStep::Press);
            Step(ScriptStep::Release);
        }
    }
    void Type(const std::string& text) {
        ScriptStep s;
        s.kind = ScriptStep::Text;
        s.text = text;
        window->Inject(s);
    }
    // Runs at most 40 rounds while events are pending, then always one more round, so the loop
    // ends even if events keep arriving.
    void Pump() {
        for (int i = 0; i < 40 && window->PendingEvents(); ++i) PumpMessages(0);
        PumpMessages(0);
    }
    // Indexes the frame row by row: with a client width of 800, the point (5, 5) reads element 5 *
    // 800 + 5 = 4005. Masking keeps only the colour bits.
    uint32_t Pixel(int x, int y) const {
        return window->Frame()[static_cast<size_t>(y) * window->ClientWidth() + x] & 0xFFFFFF;
    }
};

// Integer midpoint of a rectangle: left 0, right 10, top 0, bottom 5 gives (5, 2), because the
// division truncates.
Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Returns the index of the first item in the given menu that carries the command, or -1 if there
// is none. Tests locate items this way instead of assuming a position.
int ItemIndex(const MenuBar& bar, int menu, uint32_t command) {
    const auto& items = bar.Menu(menu).items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].command == command) return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(MenuBar, MnemonicsAreTheLetterAfterASingleAmpersand) {
    // A single ampersand marks the next letter, which comes back upper case ('x' in "E&xit" gives
    // 'X'). A doubled one is a literal '&' and is skipped. No ampersand gives 0.
    EXPECT_EQ(MnemonicOf("&File"), 'F');
    EXPECT_EQ(MnemonicOf("E&xit"), 'X');
    EXPECT_EQ(MnemonicOf("Open Look File..."), 0);
    EXPECT_EQ(MnemonicOf("Fish && &Chips"), 'C');
    EXPECT_EQ(WithoutMnemonic("Fish && &Chips"), "Fish & Chips");
    const auto menus = MainMenus();
    // These counts fix the layout of MainMenus: three menus with 13, 7 and 5 items.
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(menus[0].items.size(), 13u);
    EXPECT_EQ(menus[1].items.size(), 7u);
    EXPECT_EQ(menus[2].items.size(), 5u);
}

TEST(MenuBar, AClickOpensTheMenuGreysWhatTheRoutingDisablesAndRunsTheChosenItem) {
    MenuApp app;
    ASSERT_TRUE(app.InitInstance());
    MenuBar& bar = *app.bar;
    // The bar occupies the top MenuBar::kHeight rows, so (5, 5) is bar and the row just below it
    // shows the view.
    EXPECT_NE(app.Pixel(5, 5), kViewColour) << "the bar stands over the view";
    EXPECT_EQ(app.Pixel(5, MenuBar::kHeight + 5), kViewColour);

    app.Click(Centre(bar.TitleRect(0)));
    app.Pump();
    ASSERT_EQ(bar.OpenMenu(), 0);
    EXPECT_EQ(app.root->presses, 0) << "the view never sees the bar's clicks";
    const int newLook = ItemIndex(bar, 0, Command::NewLook), openLook = ItemIndex(bar, 0, Command::OpenLook);
    const int openImage = ItemIndex(bar, 0, Command::OpenImage);
    EXPECT_TRUE(bar.ItemState(newLook).enabled);
    EXPECT_TRUE(bar.ItemState(newLook).checked);
    EXPECT_FALSE(bar.ItemState(openLook).enabled);
    // OpenImage has no mapped handler in this frame, and an unhandled command is shown grey.
    EXPECT_FALSE(bar.ItemState(openImage).enabled) << "no handler: grey";
    EXPECT_EQ(bar.HotItem(), newLook);
    const Rect drop = bar.DropRect();
    // A point 5 pixels inside the drop-down's lower-left corner shows that the menu is drawn over
    // the view.
    EXPECT_NE(app.Pixel(drop.left + 5, drop.bottom - 5), kViewColour) << "the drop-down is drawn over the view";

    // A grey item does nothing and the menu stays; an enabled one runs and closes it.
    app.Click(Centre(bar.ItemRect(openLook)));
    app.Pump();
    EXPECT_TRUE(app.ran.empty());
    EXPECT_TRUE(bar.IsOpen());
    app.Click(Centre(bar.ItemRect(newLook)));
    app.Pump();
    EXPECT_EQ(app.ran, (std::vector<uint32_t>{Command::NewLook}));
    EXPECT_FALSE(bar.IsOpen());
    // The same point returns to the view colour, so closing the menu repaints what it covered.
    EXPECT_EQ(app.Pixel(drop.left + 5, drop.bottom - 5), kViewColour) << "the view is drawn again where the menu was";

    // A press outside an open menu only closes it.
    app.Click(Centre(bar.TitleRect(1)));
    app.Pump();
    ASSERT_EQ(bar.OpenMenu(), 1);
    // A point outside the bar and outside menu 1's drop-down; the press closes the menu, and
    // presses stays 0, so the press is also swallowed.
    app.Click({600, 400});
    app.Pump();
    EXPECT_FALSE(bar.IsOpen());
    EXPECT_EQ(app.root->presses, 0);
    app.ExitInstance();
}

TEST(MenuBar, AltMnemonicArrowsEnterAndEscapeDriveItFromTheKeyboard) {
    namespace VK = Platform::VirtualKey;
    MenuApp app;
    ASSERT_TRUE(app.InitInstance());
    MenuBar& bar = *app.bar;
    app.Key('F');
    app.Pump();
    // Without Alt, the letter goes to the view and the bar stays closed.
    EXPECT_FALSE(bar.IsOpen()) << "a letter without Alt is the view's";
    app.Key('F', VK::Menu);
    app.Pump();
    ASSERT_EQ(bar.OpenMenu(), 0);
    app.Key(VK::Right);
    app.Pump();
    EXPECT_EQ(bar.OpenMenu(), 1);
    // Two Lefts from menu 1 go to menu 0 and then wrap to menu 2, the last of the three.
    app.Key(VK::Left);
    app.Key(VK::Left);
    app.Pump();
    EXPECT_EQ(bar.OpenMenu(), 2) << "Left wraps round";
    app.Key(VK::Escape);
    app.Pump();
    EXPECT_FALSE(bar.IsOpen());

    // Down skips separators and grey items: from New Look straight to Exit, the next one enabled.
    app.Key('F', VK::Menu);
    // From New Look, Down skips every separator and grey item (Open Look, Open Image and the rest)
    // and lands on Exit, which is enabled.
    app.Key(VK::Down);
    app.Pump();
    EXPECT_EQ(bar.HotItem(), ItemIndex(bar, 0, Command::Exit));
    app.Key(VK::Up);
    app.Pump();
    EXPECT_EQ(bar.HotItem(), ItemIndex(bar, 0, Command::NewLook));
    app.Key(VK::Return);
    app.Pump();
    EXPECT_EQ(app.ran, (std::vector<uint32_t>{Command::NewLook}));
    EXPECT_FALSE(bar.IsOpen());

    // An item's letter runs it; a grey item's letter does not.
    app.ran.clear();
    // With Undo disabled, its letter leaves the menu open and runs nothing. Escape closes the menu
    // before the retry with Undo enabled, which then runs it.
    app.undoEnabled = false;
    app.Key('E', VK::Menu);
    app.Key('U');
    app.Pump();
    EXPECT_TRUE(app.ran.empty());
    EXPECT_TRUE(bar.IsOpen()) << "a grey item's letter leaves the menu open";
    EXPECT_FALSE(bar.ItemState(ItemIndex(bar, 1, Command::Undo)).enabled);
    app.Key(VK::Escape);
    app.undoEnabled = true;
    app.Key('E', VK::Menu);
    app.Key('U');
    app.Pump();
    EXPECT_EQ(app.ran, (std::vector<uint32_t>{Command::Undo}));
    app.ExitInstance();
}

TEST(MenuBar, AcceleratorsRunTheirCommandOnlyWhileItIsEnabled) {
    namespace VK = Platform::VirtualKey;
    MenuApp app;
    ASSERT_TRUE(app.InitInstance());
    // Ctrl+N and Ctrl+Z run while their commands are enabled. The last Ctrl+Z comes after
    // undoEnabled is cleared and adds nothing, so exactly two entries remain.
    app.Key('N', VK::Control);
    app.Key('Z', VK::Control);
    app.Pump();
    app.undoEnabled = false;
    app.Key('Z', VK::Control);
    app.Pump();
    EXPECT_EQ(app.ran, (std::vector<uint32_t>{Command::NewLook, Command::Undo}));
    app.ExitInstance();
}

TEST(MenuBar, Screenshot) {
    namespace VK = Platform::VirtualKey;
    MenuApp app;
    ASSERT_TRUE(app.InitInstance());
    // Opens the first menu and moves the hot item down once before the frame is captured.
    app.Key('F', VK::Menu);
    app.Key(VK::Down);
    app.Pump();
    ASSERT_TRUE(app.bar->IsOpen());
    ASSERT_TRUE(TestSupport::WritePng(std::string(FRAME_PNG_DIR) + "/menu_bar.png", app.window->Frame(),
                                      app.window->ClientWidth(), app.window->ClientHeight()));
    app.ExitInstance();
}

// ---- The file dialog

namespace {

// Creates a temporary folder with files that match the filter in both letter cases, a text file, a
// .jpeg, a hidden .jpg, and a subfolder that holds one .tif.
struct Folder {
    TestSupport::TempDir dir;
    Folder() {
        for (const char* name : {"b.jpg", "A.TIF", "notes.txt", "c.jpeg", ".hidden.jpg"}) std::ofstream(dir / name) << "x";
        mkdir((dir / "sub").c_str(), 0755);
        std::ofstream(dir / "sub/inner.tif") << "x";
    }
};

// The text before the first '|' is the description shown to the user; after it come the patterns
// separated by ';', and "||" ends the filter.
const char* kFilter = "Image Files (*.jpg,*.tif)|*.jpg;*.tif||";

// Adds a trailing slash to folder entries, so a single vector shows the order of folders and
// files.
std::vector<std::string> Names(const FileDialog& d) {
    std::vector<std::string> names;
    for (const auto& e : d.Entries()) names.push_back(e.folder ? e.name + "/" : e.name);
    return names;
}

}  // namespace

TEST(FileDialog, ListsFoldersThenTheFilesTheFilterNames) {
    Folder f;
    FileDialog d(FileDialog::kOpen, kFilter);
    d.SetInitialPath(f.dir / "");
    EXPECT_EQ(d.Folder(), f.dir.Path());
    EXPECT_EQ(d.Description(), "Image Files (*.jpg,*.tif)");
    // The parent entry comes first, then folders, then the files that match the filter. A.TIF
    // matches despite its case, while notes.txt, c.jpeg and .hidden.jpg are left out.
    EXPECT_EQ(Names(d), (std::vector<std::string>{"../", "sub/", "A.TIF", "b.jpg"}));

    // The program's own test of types can take the filter's place.
    d.SetTypeTest([](const std::string& n) { return n.size() > 5 && n.substr(n.size() - 5) == ".jpeg"; });
    d.OpenFolder(d.Folder());
    EXPECT_EQ(Names(d), (std::vector<std::string>{"../", "sub/", "c.jpeg"}));
}

TEST(FileDialog, OpeningTakesATypedPathOrTheSelectedFileAndRefusesTheRest) {
    Folder f;
    FileDialog d(FileDialog::kOpen, kFilter);
    d.SetInitialPath(f.dir / "");
    // The cases run against one dialog, so each keeps the folder the previous one left behind:
    // after "sub" navigates, "../b.jpg" resolves from inside sub.
    struct Case {
        std::string typed;
        FileDialog::Outcome outcome;
        std::string folderAfter;
    };
    const Case cases[] = {
        {"missing.jpg", FileDialog::Outcome::Refused, f.dir.Path()},
        {"notes.txt", FileDialog::Outcome::Refused, f.dir.Path()},
        {"sub", FileDialog::Outcome::Navigated, f.dir / "sub"},
        {"../b.jpg", FileDialog::Outcome::Done, f.dir / "sub"},
    };
    for (const Case& c : cases) {
        // The name field persists between cases, so it is emptied with Backspace events until Name
        // reports empty.
        while (!d.Name().empty()) {
            Platform::WindowEvent back;
            back.kind = Platform::WindowEventKind::KeyDown;
            back.key = Platform::VirtualKey::Back;
            d.HandleEvent(back, 800, 600);
        }
        d.TypeText(c.typed);
        EXPECT_EQ(d.Accept(), c.outcome) << c.typed;
        EXPECT_EQ(d.Folder(), c.folderAfter) << c.typed;
        if (c.outcome == FileDialog::Outcome::Refused) {
            EXPECT_FALSE(d.Message().empty()) << c.typed;
        }
    }
    // The chosen path is normalised to dir/b.jpg, not dir/sub/../b.jpg.
    EXPECT_EQ(d.PathName(), f.dir / "b.jpg");

    // An absolute path typed goes straight there; a selected file is taken with an empty field.
    FileDialog e(FileDialog::kOpen, kFilter);
    e.SetInitialPath("");
    // An absolute folder path navigates no matter which folder the dialog started in.
    e.TypeText(f.dir / "sub");
    EXPECT_EQ(e.Accept(), FileDialog::Outcome::Navigated);
    EXPECT_EQ(Names(e), (std::vector<std::string>{"../", "inner.tif"}));
    // Row 0 is "../", so row 1 is inner.tif; selecting it copies its name into the field, and
    // Accept takes that name.
    e.Select(1);
    EXPECT_EQ(e.Name(), "inner.tif");
    EXPECT_EQ(e.Accept(), FileDialog::Outcome::Done);
    EXPECT_EQ(e.PathName(), f.dir / "sub/inner.tif");
}

TEST(FileDialog, SavingAddsTheDefaultExtensionRefusesWhatCannotBeWrittenAndAsksBeforeReplacing) {
    Folder f;
    // Mode 0555 makes the folder unwritable for ordinary users; root ignores that, so the locked
    // case is only added when not running as root.
    mkdir((f.dir / "locked").c_str(), 0555);
    const bool root = geteuid() == 0;  // root writes anywhere
    int asked = 0;
    bool answer = false;
    struct Case {
        std::string typed;
        FileDialog::Outcome outcome;
        std::string path;
        int asks;
    };
    // "new" gets the default ".jpg"; "new.tif" keeps its extension because the filter names tif;
    // "new.png" is refused; "b.jpg" exists, so the question is asked once and the no answer keeps
    // the dialog; a missing folder is refused.
    std::vector<Case> cases = {
        {"new", FileDialog::Outcome::Done, f.dir / "new.jpg", 0},
        {"new.tif", FileDialog::Outcome::Done, f.dir / "new.tif", 0},
        {"new.png", FileDialog::Outcome::Refused, "", 0},
        {"b.jpg", FileDialog::Outcome::Kept, "", 1},  // answered no
        {"missing/x.jpg", FileDialog::Outcome::Refused, "", 0},
    };
    if (!root) cases.push_back({"locked/x.jpg", FileDialog::Outcome::Refused, "", 0});
    for (const Case& c : cases) {
        FileDialog d(FileDialog::kSave, kFilter, ".jpg");
        d.SetConfirmReplace([&](const std::string&) {
            ++asked;
            return answer;
        });
        d.SetInitialPath(f.dir / "shot_out.jpg");
        // An initial path that names a file fills the name field with that file name.
        EXPECT_EQ(d.Name(), "shot_out.jpg");
        while (!d.Name().empty()) {
            Platform::WindowEvent back;
            back.kind = Platform::WindowEventKind::KeyDown;
            back.key = Platform::VirtualKey::Back;
            d.HandleEvent(back, 800, 600);
        }
        asked = 0;
        d.TypeText(c.typed);
        EXPECT_EQ(d.Accept(), c.outcome) << c.typed;
        EXPECT_EQ(d.PathName(), c.path) << c.typed;
        EXPECT_EQ(asked, c.asks) << c.typed;
        // Only a Done outcome ends the dialog; Kept and Refused leave it running.
        EXPECT_EQ(d.Ended(), c.outcome == FileDialog::Outcome::Done) << c.typed;
    }
    // Said yes, the file is chosen.
    FileDialog d(FileDialog::kSave, kFilter, ".jpg");
    answer = true;
    d.SetConfirmReplace([&](const std::string&) { return answer; });
    // Accept runs without any typing, using the initial name; because the answer is yes, the
    // existing file is chosen.
    d.SetInitialPath(f.dir / "b.jpg");
    EXPECT_EQ(d.Accept(), FileDialog::Outcome::Done);
    EXPECT_EQ(d.PathName(), f.dir / "b.jpg");
    // Makes the locked folder writable again once the cases are done.
    chmod((f.dir / "locked").c_str(), 0755);
}

TEST(FileDialog, RunsModallyOverTheWindowWithTypingEnterClicksAndTheReplaceQuestion) {
    namespace VK = Platform::VirtualKey;
    Folder f;
    {
        // A typed path and Enter.
        MenuApp app;
        ASSERT_TRUE(app.InitInstance());
        FileDialog d(FileDialog::kOpen, kFilter);
        d.SetInitialPath(f.dir / "");
        // The inputs are queued before DoModal, and its loop consumes them; the typed relative
        // path resolves from the initial folder.
        app.Type("sub/inner.tif");
        app.Key(VK::Return);
        EXPECT_EQ(d.DoModal(app), Dialog::kOk);
        EXPECT_EQ(d.PathName(), f.dir / "sub/inner.tif");
        app.Pump();
        // After the dialog closes, the window centre shows the view again.
        EXPECT_EQ(app.Pixel(400, 300), kViewColour) << "the view is back";
        app.ExitInstance();
    }
    {
        // A double click on a folder opens it, one on a file chooses it.
        MenuApp app;
        ASSERT_TRUE(app.InitInstance());
        FileDialog d(FileDialog::kOpen, kFilter);
        d.SetInitialPath(f.dir / "");
        const int w = app.window->ClientWidth(), h = app.window->ClientHeight();
        // The dialog is centred in the window. row(i) points 40 pixels into the list and at the
        // vertical middle of row i, below a 1-pixel top inset.
        const Point box{(w - FileDialog::kWidth) / 2, (h - FileDialog::kHeight) / 2};
        auto row = [&](int i) {
            return Point{box.x + FileDialog::ListRect().left + 40,
                         box.y + FileDialog::ListRect().top + 1 + i * FileDialog::kRowHeight + FileDialog::kRowHeight / 2};
        };
        // Row 1 is sub/ in the first folder; once it opens, row 1 is inner.tif, so two double
        // clicks at the same point first navigate and then choose.
        app.Click(row(1), true);  // sub/
        app.Click(row(1), true);  // inner.tif
        EXPECT_EQ(d.DoModal(app), Dialog::kOk);
        EXPECT_EQ(d.PathName(), f.dir / "sub/inner.tif");
        app.ExitInstance();
    }
    {
        // Saving over a file asks with a message box; Escape there keeps the dialog, Escape again cancels.
        MenuApp app;
        ASSERT_TRUE(app.InitInstance());
        FileDialog d(FileDialog::kSave, kFilter, ".jpg");
        d.SetInitialPath(f.dir / "b.jpg");
        // Return on the existing b.jpg raises the replace message box. The first Escape answers it
        // without replacing and keeps the dialog; the second cancels, leaving PathName empty.
        app.Key(VK::Return);
        app.Key(VK::Escape);
        app.Key(VK::Escape);
        EXPECT_EQ(d.DoModal(app), Dialog::kCancel);
        EXPECT_TRUE(d.PathName().empty());
        app.ExitInstance();
    }
}

namespace {

// Drives the name field of a dialog placed in an 800 x 600 window with the events a person makes.
struct NameField {
    FileDialog& d;
    static constexpr int kWidth = 800, kHeight = 600;

    void Send(Platform::WindowEvent e, Platform::ModifierState modifiers = {}) { d.HandleEvent(e, kWidth, kHeight, modifiers); }
    void Key(int key, bool shift = false, bool control = false) {
        Platform::WindowEvent e;
        e.kind = Platform::WindowEventKind::KeyDown;
        e.key = key;
        // The modifier state lists shift first and control second, with the other two always
        // false.
        Send(e, {shift, control, false, false});
    }
    void Keys(int key, int times, bool shift = false) {
        for (int i = 0; i < times; ++i) Key(key, shift);
    }
    void Type(const std::string& text) {
        // Decodes the UTF-8 into code points and sends one Character event for each, so "é"
        // arrives as a single event even though it is two bytes.
        for (const char32_t c : Utf8::Decode(text)) {
            Platform::WindowEvent e;
            e.kind = Platform::WindowEventKind::Character;
            e.key = static_cast<int>(c);
            Send(e);
        }
    }
    // The point of the field where the caret before byte index stands, as the name is drawn.
    Point At(int index) const {
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(GetFont10_13());
        const int left = (kWidth - FileDialog::kWidth) / 2 + FileDialog::NameRect().left + 4;
        const int top = (kHeight - FileDialog::kHeight) / 2;
        return {left + labeler.TextWidth(d.Name().substr(0, static_cast<size_t>(index))), top + Centre(FileDialog::NameRect()).y};
    }
    void Mouse(Platform::WindowEventKind kind, Point p, bool doubleClick = false, bool shift = false) {
        Platform::WindowEvent e;
        e.kind = kind;
        e.button = 1;
        e.x = p.x;
        e.y = p.y;
        e.doubleClick = doubleClick;
        Send(e, {shift, false, false, false});
    }
    // Only the press carries shift; the release is always unshifted.
    void Click(int index, bool shift = false) {
        Mouse(Platform::WindowEventKind::MouseDown, At(index), false, shift);
        Mouse(Platform::WindowEventKind::MouseUp, At(index));
    }
    void DoubleClick(int index) {
        Mouse(Platform::WindowEventKind::MouseDown, At(index), true);
        Mouse(Platform::WindowEventKind::MouseUp, At(index));
    }
    // Presses at one caret position, moves to the other and releases there, which selects the text
    // between them.
    void Drag(int from, int to) {
        const Point end = At(to);
        Mouse(Platform::WindowEventKind::MouseDown, At(from));
        Mouse(Platform::WindowEventKind::MouseMove, end);
        Mouse(Platform::WindowEventKind::MouseUp, end);
    }
};

}  // namespace

// The Save dialog's name field, proposed as "shot_out.jpg" and selected, edits as a text field does:
// a refused name stands selected so typing replaces it, the caret moves and deletes inside the name,
// and a press, a drag, a double click or Ctrl+A select.
TEST(FileDialog, TheNameFieldEditsLikeATextField) {
    namespace VK = Platform::VirtualKey;
    Folder f;
    struct Case {
        const char* what;
        std::function<void(NameField&)> script;
        std::string name;
        std::string saved;  // the path chosen by a last Enter, if any
    };
    // Each case starts a fresh dialog with "shot_out.jpg" proposed and fully selected, so the
    // first typing replaces all of it. For example, "coffee.png" is refused and left selected,
    // "espresso" replaces it, and Return adds ".jpg".
    const Case cases[] = {
        {"a refused type, then a name typed",
         [](NameField& n) {
             n.Type("coffee.png");
             n.Key(VK::Return);
             n.Type("espresso");
             n.Key(VK::Return);
         },
         "espresso", f.dir / "espresso.jpg"},
        {"a refused folder, then a name typed",
         [](NameField& n) {
             n.Type("nonexistent/cup.jpg");
             n.Key(VK::Return);
             n.Type("cup");
         },
         "cup", ""},
        {"Home, then typed", [](NameField& n) { n.Key(VK::Home); n.Type("my_"); }, "my_shot_out.jpg", ""},
        {"End and Backspace, then Enter",
         [](NameField& n) {
             n.Key(VK::End);
             // The four Backspaces remove ".jpg". Return then puts the default extension back, and
             // the file does not exist, so the dialog saves to dir/shot_out.jpg.
             n.Keys(VK::Back, 4);
             n.Key(VK::Return);
         },
         "shot_out", f.dir / "shot_out.jpg"},
        {"arrows, Delete and typed",
         [](NameField& n) {
             // Traced: the caret starts at 4 after "shot"; Delete removes '_'; '-' gives
             // "shot-out.jpg" with the caret at 5; Left moves it to 4; Backspace removes 't',
             // giving "sho-out.jpg".
             n.Key(VK::Home);
             n.Keys(VK::Right, 4);
             n.Key(VK::Delete);
             n.Type("-");
             n.Key(VK::Left);
             n.Key(VK::Back);
         },
         "sho-out.jpg", ""},
        {"Shift+End from inside", [](NameField& n) { n.Key(VK::Home); n.Keys(VK::Right, 4); n.Key(VK::End, true); n.Type(".tif"); },
         "shot.tif", ""},
        {"Shift+Left from the end", [](NameField& n) { n.Key(VK::End); n.Keys(VK::Left, 3, true); n.Type("tif"); }, "shot_out.tif",
         ""},
        {"Shift+Home from inside", [](NameField& n) { n.Key(VK::End); n.Keys(VK::Left, 8); n.Key(VK::Home, true); n.Type("snap"); },
         "snap_out.jpg", ""},
        {"a press places the caret", [](NameField& n) { n.Click(4); n.Type("X"); }, "shotX_out.jpg", ""},
        {"a shifted press stretches from the caret", [](NameField& n) { n.Click(0); n.Click(4, true); n.Type("pic"); },
         "pic_out.jpg", ""},
        {"a drag selects", [](NameField& n) { n.Drag(5, 8); n.Type("in"); }, "shot_in.jpg", ""},
        {"a double click selects all", [](NameField& n) { n.Type("mocha"); n.DoubleClick(3); n.Type("z"); }, "z", ""},
        {"Ctrl+A selects all", [](NameField& n) { n.Type("mocha"); n.Key('A', false, true); n.Type("latte"); }, "latte", ""},
        {"A alone selects nothing", [](NameField& n) { n.Type("mocha"); n.Key('A'); n.Type("a"); }, "mochaa", ""},
        {"Backspace takes whole characters", [](NameField& n) { n.Type("café"); n.Key(VK::Back); n.Key(VK::Left); n.Type("\u00fc"); },
         "ca\u00fcf", ""},
    };
    for (const Case& c : cases) {
        FileDialog d(FileDialog::kSave, kFilter, ".jpg");
        d.SetConfirmReplace([](const std::string&) { return false; });
        d.SetInitialPath(f.dir / "shot_out.jpg");
        NameField field{d};
        c.script(field);
        EXPECT_EQ(d.Name(), c.name) << c.what;
        EXPECT_EQ(d.PathName(), c.saved) << c.what;
    }

    // What a refusal leaves: its message, and the whole name selected.
    FileDialog d(FileDialog::kSave, kFilter, ".jpg");
    d.SetInitialPath(f.dir / "shot_out.jpg");
    NameField field{d};
    field.Type("coffee.png");
    // After typing, the selection is an empty caret. A refused Return sets a message and selects
    // from 0 to the name's full size.
    EXPECT_EQ(d.NameField().length, 0);
    field.Key(VK::Return);
    EXPECT_FALSE(d.Message().empty());
    EXPECT_EQ(d.NameField().Low(), 0);
    EXPECT_EQ(d.NameField().High(), d.NameField().Size());
}

// The same edits through the modal loop: the modifier keys come from the window, and a drag reaches
// the field. The picture is taken at the replace question, with part of the name selected.
TEST(FileDialog, TheModalLoopEditsTheNameWithModifiersAndDrags) {
    namespace VK = Platform::VirtualKey;
    Folder f;
    MenuApp app;
    ASSERT_TRUE(app.InitInstance());
    FileDialog d(FileDialog::kSave, kFilter, ".jpg");
    d.SetInitialPath(f.dir / "b_out.jpg");
    std::string asked;
    d.SetConfirmReplace([&](const std::string& path) {
        asked = path;
        EXPECT_TRUE(TestSupport::WritePng(std::string(FRAME_PNG_DIR) + "/file_dialog_name_selected.png", app.window->Frame(),
                                          app.window->ClientWidth(), app.window->ClientHeight()));
        return false;
    });
    app.Type("coffee.png");
    app.Key(VK::Return);  // refused: the name stands selected
    app.Type("b.jpg");
    // The modal loop takes shift from the window's key state, so two shifted Lefts select "pg" of
    // "b.jpg". Return then asks about the existing b.jpg, and the screenshot shows that selection.
    app.Key(VK::Left, VK::Shift);
    app.Key(VK::Left, VK::Shift);
    app.Key(VK::Return);  // b.jpg is there: asked, answered no
    app.Key('A', VK::Control);
    app.Type("new");
    app.Key(VK::Home);
    app.Type("a_");
    // A drag across "a_" from the text's start, and typed over.
    Labeler::Shared().SetFont(GetFont10_13());
    const int textLeft = (app.window->ClientWidth() - FileDialog::kWidth) / 2 + FileDialog::NameRect().left + 4;
    const int y = (app.window->ClientHeight() - FileDialog::kHeight) / 2 + Centre(FileDialog::NameRect()).y;
    // The press starts 2 pixels left of the text, and the release falls at the end of "a_", so the
    // drag selects bytes 0 to 2 and "my_" replaces them.
    app.Step(ScriptStep::MoveTo, 0, textLeft - 2, y);
    app.Step(ScriptStep::Press);
    app.Step(ScriptStep::MoveTo, 0, textLeft + Labeler::Shared().TextWidth("a_"), y);
    app.Step(ScriptStep::Release);
    app.Type("my_");
    app.Key(VK::Return);
    EXPECT_EQ(d.DoModal(app), Dialog::kOk);
    EXPECT_EQ(asked, f.dir / "b.jpg");
    EXPECT_EQ(d.PathName(), f.dir / "my_new.jpg");
    app.ExitInstance();
}

// A folder longer than the list: its scroll bar's thumb dragged down to the end shows the last
// files, and a click picks the row drawn there.
TEST(FileDialog, TheListsScrollBarReachesTheFilesBelowTheVisibleRows) {
    TestSupport::TempDir dir;
    // Forty files, f100 to f139, so the listing of "../" plus the files is longer than the visible
    // rows.
    for (int i = 0; i < 40; ++i) std::ofstream(dir / ("f" + std::to_string(100 + i) + ".jpg")) << "x";
    MenuApp app;
    ASSERT_TRUE(app.InitInstance());
    FileDialog d(FileDialog::kSave, kFilter, ".jpg");
    d.SetInitialPath(dir / "new.jpg");
    const int w = app.window->ClientWidth(), h = app.window->ClientHeight();
    const Point box{(w - FileDialog::kWidth) / 2, (h - FileDialog::kHeight) / 2};
    const Rect bar = FileDialog::BarRect().Offset(box.x, box.y), list = FileDialog::ListRect().Offset(box.x, box.y);
    // The number of whole rows the list shows, from its height and the row height.
    const int rows = FileDialog::ListRect().Height() / FileDialog::kRowHeight;
    std::vector<uint32_t> shown;
    std::string asked;
    d.SetConfirmReplace([&](const std::string& path) {
        shown = app.window->Frame();
        asked = path;
        return false;
    });
    // The thumb stands at the bar's top; dragged past the bar's end, the list ends on its last file.
    const int x = (bar.left + bar.right) / 2;
    app.Step(ScriptStep::MoveTo, 0, x, bar.top + 4);
    app.Step(ScriptStep::Press);
    app.Step(ScriptStep::MoveTo, 0, x, bar.top + 60);
    // The thumb is dragged below the bar's end; the list then ends on its last entry, so FirstRow
    // equals the entry count minus rows.
    app.Step(ScriptStep::MoveTo, 0, x, bar.bottom + 40);
    app.Step(ScriptStep::Release);
    // Clicks the last visible row, which after the scroll holds f139. Return on that existing name
    // triggers the replace question, and Escape then cancels the dialog.
    app.Click({list.left + 40, list.top + 1 + (rows - 1) * FileDialog::kRowHeight + FileDialog::kRowHeight / 2});
    app.Key(Platform::VirtualKey::Return);
    app.Key(Platform::VirtualKey::Escape);
    EXPECT_EQ(d.DoModal(app), Dialog::kCancel);
    EXPECT_EQ(d.FirstRow(), static_cast<int>(d.Entries().size()) - rows);
    EXPECT_EQ(asked, dir / "f139.jpg") << "the click picked another row than the one drawn there";
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(TestSupport::WritePng(std::string(FRAME_PNG_DIR) + "/file_dialog_scrolled.png", shown, w, h));
    // The thumb now at the bar's foot: the bar's top and foot differ.
    const auto at = [&](int y) { return shown[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] & 0xFFFFFF; };
    EXPECT_NE(at(bar.top + 6), at(bar.bottom - 6));
    app.ExitInstance();
}

TEST(FileDialog, Screenshot) {
    namespace VK = Platform::VirtualKey;
    Folder f;
    MenuApp app;
    ASSERT_TRUE(app.InitInstance());
    FileDialog d(FileDialog::kSave, kFilter, ".jpg");
    d.SetInitialPath(f.dir / "b.jpg");
    // The replace question comes while the dialog stands on the window: the picture is taken then.
    bool shot = false;
    d.SetConfirmReplace([&](const std::string&) {
        shot = TestSupport::WritePng(std::string(FRAME_PNG_DIR) + "/file_dialog.png", app.window->Frame(),
                                     app.window->ClientWidth(), app.window->ClientHeight());
        return false;
    });
    // Keys are queued before DoModal; Return on an existing name triggers the replace question,
    // the callback captures the frame while the dialog is drawn, and Escape then cancels.
    app.Key(VK::Down);
    app.Key(VK::Down);
    app.Key(VK::Return);
    app.Key(VK::Escape);
    EXPECT_EQ(d.DoModal(app), Dialog::kCancel);
    EXPECT_TRUE(shot);
    app.ExitInstance();
}
