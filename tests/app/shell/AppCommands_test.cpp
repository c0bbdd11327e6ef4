// The application's look commands on the headless editor: the session saved at close and restored
// at the next start, loading sessions into the chain, and the command hooks of the Edit menu.
#include "EditorFixture.h"
#include "app/model/Registry.h"
#include "app/shell/AppCommands.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/LookSelection.h"
#include "lookfiles/PresetList.h"
#include "ui/panels/IOPanes.h"
#include "support/LookFileWriter.h"
#include "ui/tools/IOTool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using TestSupport::WriteExposureLook;

// The editor started in the given user folders (the fixture's own are left unused), so that a second
// start finds what the first one left.
struct EditorIn {
    HeadlessEditor e;
    explicit EditorIn(const std::string& dir) {
        for (const auto& [name, sub] : {std::pair{"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                                         {"XDG_CACHE_HOME", "cache"}})
            setenv(name, (dir + "/" + sub).c_str(), 1);
        fs::create_directories(dir + "/data");
    }
    MainPanel& Panel() { return *e.app.ActiveView()->MainPanel(); }
    const AppCommands& Looks() const { return e.app.Looks(); }
    std::string ShownName() {
        std::string name;
        Panel().GetLookPane()->GetNameEditor()->GetTitle(name);
        return Panel().GetLookPane()->GetNameEditor()->Parent() ? name : std::string();
    }
    int ToolCount() {
        Pipeline& pipeline = e.app.GetPipeline();
        CriticalSectionLock hold(pipeline.renderLock);
        pipeline.InstallHandovers();  // what the next render finds
        pipeline.ApplyParamChanges();
        return pipeline.ToolCount();
    }
    void Close() {
        e.app.PostClose();
        EXPECT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 20));
        EXPECT_EQ(e.app.ExitInstance(), 0);
    }
};

}  // namespace

// Closing writes the current look into the session file (a look file: it starts with the look file's
// signature), the pixel aspect and the selection into the settings; the next start brings them back
// with an empty undo history.
TEST(AppCommands, TheSessionIsSavedAtCloseAndRestoredAtTheNextStart) {
    TestSupport::TempDir dir;
    int category = -1, index = -1;
    {
        EditorIn first(dir.Path());
        LookSelection::Current() = {};
        ASSERT_TRUE(first.e.app.InitInstance());
        ASSERT_TRUE(first.e.PumpUntil([&] { return first.e.app.ActiveView() && first.e.app.ActiveView()->MainPanel(); }));
        WriteExposureLook(dir.Path() + "/kept.vu5", 0.5);
        first.Looks().ApplyLookFile(XFileSpec(dir.Path() + "/kept.vu5"));
        EXPECT_EQ(first.ToolCount(), 1);
        ASSERT_TRUE(first.Panel().GetLookPane()->SaveLookAs("Mine"));
        category = LookSelection::Current().category;
        index = LookSelection::Current().index;
        ASSERT_GE(category, 1);
        EXPECT_EQ(first.ShownName(), "Mine");
        first.Panel().SetValueByName("Strength", 60);
        first.e.PumpUntil([&] {
            CriticalSectionLock hold(first.e.app.GetPipeline().renderLock);
            return first.e.app.GetPipeline().lookStrength == 0.6;
        }, 10);
        {
            CriticalSectionLock hold(first.e.app.GetPipeline().renderLock);
            first.e.app.GetPipeline().SetPixelAspect(2.0);
        }
        first.Close();
    }
    const std::string sessionPath = dir.Path() + "/data/Revivazero/CurrentSession.vu5";
    std::ifstream session(sessionPath, std::ios::binary);
    char signature[4] = {};
    session.read(signature, 4);
    EXPECT_EQ(std::string(signature, 4), "VU5p");
    // Its icon is the chain's picture with the tool's face drawn in it, not an empty or flat image.
    LookPreset::PresetFile::Image icon;
    ASSERT_TRUE(LookPreset::PresetFile().LoadImage(XFileSpec(sessionPath), 'imag', &icon));
    ASSERT_EQ(icon.height, 48);
    int drawn = 0, darkest = 255, brightest = 0;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const uint32_t p = icon.Row(y)[x].argb;
            if ((p >> 24) < 200) continue;
            ++drawn;
            darkest = std::min(darkest, static_cast<int>(p & 0xFF));
            brightest = std::max(brightest, static_cast<int>(p & 0xFF));
        }
    EXPECT_GT(drawn, 200) << "the face's pixels";
    EXPECT_GT(brightest - darkest, 60) << "icon, frame and tile, not a flat fill";
    {
        EditorIn second(dir.Path());
        std::vector<int32_t> selection;
        ReadRegistryIntArray("SelectedLook", selection);
        EXPECT_EQ(selection, (std::vector<int32_t>{category, index}));
        LookSelection::Current() = {};
        ASSERT_TRUE(second.e.app.InitInstance());
        ASSERT_TRUE(second.e.PumpUntil([&] { return second.ShownName() == "Mine"; }, 30)) << second.ShownName();
        EXPECT_EQ(LookSelection::Current().category, category);
        EXPECT_EQ(LookSelection::Current().index, index);
        EXPECT_EQ(second.ToolCount(), 1);
        EXPECT_DOUBLE_EQ(second.Panel().GetValueByName("Strength"), 60);
        // The aspect is set as an edit of the input is, by the render that follows.
        EXPECT_TRUE(second.e.PumpUntil([&] { return second.e.app.GetPipeline().StoredPixelAspect() == 2.0; }, 20));
        EXPECT_EQ(second.Panel().UndoCount(), 0);
        second.Close();
    }
}

// A stored pixel aspect outside 0.25 to 3.0, or a selection of another length than two, is not
// taken; a missing session file leaves the chain, still clears the undo history.
TEST(AppCommands, RestoringTakesOnlyStoredValuesInTheirRange) {
    struct Case {
        double aspect;
        bool taken;
    } cases[] = {{0.2, false}, {0.25, true}, {3.0, true}, {3.5, false}, {std::nan(""), false}};
    TestSupport::TempDir dir;
    EditorIn editor(dir.Path());
    ASSERT_TRUE(editor.e.app.InitInstance());
    Pipeline& pipeline = editor.e.app.GetPipeline();
    for (const Case& c : cases) {
        {
            CriticalSectionLock hold(pipeline.renderLock);
            pipeline.SetPixelAspect(1.5);
        }
        std::vector<uint8_t> bytes(8);
        std::memcpy(bytes.data(), &c.aspect, 8);
        WriteRegistryBinary("PixelAspect", bytes);
        editor.Looks().RestoreSessionState();
        if (c.taken) EXPECT_TRUE(editor.e.PumpUntil([&] { return pipeline.StoredPixelAspect() == c.aspect; }, 20)) << c.aspect;
        else EXPECT_DOUBLE_EQ(pipeline.StoredPixelAspect(), 1.5) << c.aspect;
    }
    fs::remove(dir.Path() + "/data/Revivazero/CurrentSession.vu5");
    {
        CriticalSectionLock hold(pipeline.renderLock);
        pipeline.AppendTool(CreateTool('expo'));
    }
    editor.Panel().BeginToolChainEdit();
    editor.Panel().CommitAction();
    LookSelection::Current() = {3, 4};
    WriteRegistryIntArray("SelectedLook", {0, 1, 2});
    editor.Looks().RestoreSessionState();
    editor.Panel().UpdateTree();
    EXPECT_EQ(editor.ToolCount(), 1) << "no session file: the chain stays";
    EXPECT_EQ(editor.Panel().UndoCount(), 0) << "the undo history is cleared all the same";
    EXPECT_EQ(LookSelection::Current().category, 3) << "three integers are no selection";
    editor.Close();
}

// Loading a session file by name selects the library look it names; one without a name leaves no
// selection; one that cannot be read changes nothing but the undo history.
TEST(AppCommands, LoadingASessionIntoTheChain) {
    TestSupport::TempDir dir;
    EditorIn editor(dir.Path());
    WriteExposureLook(dir.Path() + "/data/Revivazero/Dovuz/Custom/Dawn.vu5", 0.25);
    ASSERT_TRUE(editor.e.app.InitInstance());
    MainPanel& panel = editor.Panel();
    fs::create_directories(PresetList::ProgramCustomFolder);
    PresetList::Instance().Reload();
    int c = -1, i = -1;
    ASSERT_TRUE(PresetList::Instance().FindLookByName(nullptr, "Dawn", c, i));

    WriteExposureLook(dir.Path() + "/named.vu5", 0.75, {.name = "Dawn", .strength = 0.5});
    EXPECT_TRUE(editor.Looks().LoadSessionIntoChain(XFileSpec(dir.Path() + "/named.vu5"), true, true));
    EXPECT_EQ(LookSelection::Current().category, c);
    EXPECT_EQ(LookSelection::Current().index, i);
    EXPECT_EQ(editor.ShownName(), "Dawn");
    EXPECT_DOUBLE_EQ(panel.GetValueByName("Strength"), 50);

    WriteExposureLook(dir.Path() + "/plain.vu5", 0.1);
    EXPECT_TRUE(editor.Looks().LoadSessionIntoChain(XFileSpec(dir.Path() + "/plain.vu5"), true, true));
    EXPECT_EQ(LookSelection::Current().category, -1);
    EXPECT_EQ(editor.ShownName(), "");

    panel.BeginToolChainEdit();
    panel.CommitAction();
    std::ofstream(dir.Path() + "/cut.vu5") << "VU5p";
    EXPECT_FALSE(editor.Looks().LoadSessionIntoChain(XFileSpec(dir.Path() + "/cut.vu5"), true, true));
    EXPECT_DOUBLE_EQ(panel.GetValueByName("Strength"), 100);
    EXPECT_EQ(editor.ToolCount(), 1);
    panel.UpdateTree();
    EXPECT_EQ(panel.UndoCount(), 0);
    // The edit above made the look untitled, and closing would ask about it first.
    LookSelection::Current() = {};
    editor.Close();
}

// The Edit menu's enable tests and posts reach the active main panel's queue; without one they do
// nothing and answer false.
TEST(AppCommands, TheEditHooksFollowTheActiveMainPanel) {
    TestSupport::TempDir dir;
    EditorIn editor(dir.Path());
    // Not started yet: no view, no main panel.
    EXPECT_FALSE(editor.Looks().CanUndo());
    EXPECT_FALSE(editor.Looks().CanRedo());
    EXPECT_FALSE(editor.Looks().CanDeleteSelection());
    EXPECT_FALSE(editor.Looks().IsLookTabActive());
    editor.Looks().PostUndoCommand();
    editor.Looks().PostDeleteCommand();
    editor.Looks().SetInputPaneValue(2.0);
    EXPECT_EQ(editor.Looks().SaveCurrentLook(XFileSpec("/nonexistent/never")), 0);

    ASSERT_TRUE(editor.e.app.InitInstance());
    MainPanel& panel = editor.Panel();
    panel.UpdateTree();  // the start-up's own commands (the session restore's) run first
    EXPECT_TRUE(editor.Looks().IsLookTabActive());
    EXPECT_FALSE(editor.Looks().CanDeleteSelection()) << "no tool selected";
    WriteExposureLook(dir.Path() + "/one.vu5", 0.5);
    editor.Looks().ApplyLookFile(XFileSpec(dir.Path() + "/one.vu5"));
    editor.Looks().ApplyLookFile(XFileSpec(dir.Path() + "/one.vu5"));
    EXPECT_EQ(panel.UndoCount(), 2);
    EXPECT_TRUE(editor.Looks().CanUndo());
    editor.Looks().PostUndoCommand();
    editor.Looks().PostUndoCommand();
    EXPECT_EQ(panel.UndoCount(), 2) << "posted, not run";
    panel.UpdateTree();
    EXPECT_EQ(panel.UndoCount(), 0) << "two commands, not merged";
    EXPECT_EQ(panel.RedoCount(), 2);
    EXPECT_TRUE(editor.Looks().CanRedo());
    editor.Looks().PostRedoCommand();
    editor.Looks().PostClearUndoCommand();
    panel.UpdateTree();
    EXPECT_FALSE(editor.Looks().CanUndo());
    EXPECT_FALSE(editor.Looks().CanRedo());

    editor.Looks().NewLook(true);
    EXPECT_EQ(editor.ToolCount(), 0);
    EXPECT_EQ(panel.UndoCount(), 1);
    EXPECT_EQ(LookSelection::Current().category, -1);

    panel.SwitchTab(MainPanel::kInputTab);
    EXPECT_FALSE(editor.Looks().IsLookTabActive());
    panel.SwitchTab(MainPanel::kLookTab);

    // The input pane shows a value given to it (a host frame's pixel aspect) on its input tool, from
    // any tab, and the picture takes it.
    auto* input = dynamic_cast<IOTool*>(panel.PaneOfTab(MainPanel::kInputTab)->IOToolPanel());
    ASSERT_NE(input, nullptr);
    editor.Looks().SetInputPaneValue(1.5);
    EXPECT_DOUBLE_EQ(input->ValueAsDouble(input->PixelAspectIndex()), 1.5);
    // The value travels to the Pipeline as the chain tools' values do, with the next render.
    EXPECT_TRUE(editor.e.PumpUntil([&] { return editor.e.app.GetPipeline().StoredPixelAspect() == 1.5; }, 20));
    editor.Close();
}

// Closing with the untitled look asks first: Cancel keeps the window and writes nothing; Exit saves
// the session under the wait cursor, which is up before the file is written and gone only after it,
// and closes.
TEST(AppCommands, ClosingWithAnUntitledLookAsksBeforeItEnds) {
    TestSupport::TempDir dir;
    EditorIn editor(dir.Path());
    ASSERT_TRUE(editor.e.app.InitInstance());
    editor.Panel().UpdateTree();
    const std::string session = dir.Path() + "/data/Revivazero/CurrentSession.vu5";
    auto key = [&](int code) {
        Platform::ScriptStep step;
        step.kind = Platform::ScriptStep::Key;
        step.key = code;
        editor.e.window->Inject(step);
    };
    std::vector<std::pair<Platform::CursorShape, bool>> shapes;  // each shape and whether the session was written
    editor.e.window->cursorObserver = [&](Platform::CursorShape shape) { shapes.emplace_back(shape, fs::exists(session)); };
    LookSelection::Current() = {LookSelection::kUntitled, LookSelection::kUntitled};
    key(Platform::VirtualKey::Escape);
    editor.e.app.PostClose();
    editor.e.PumpUntil([] { return false; }, 2);
    EXPECT_FALSE(editor.e.app.QuitPosted()) << "Cancel keeps the window";
    EXPECT_FALSE(fs::exists(session));
    auto waited = [&] {
        return std::find(shapes.begin(), shapes.end(), std::pair{Platform::CursorShape::Wait, false}) != shapes.end();
    };
    EXPECT_FALSE(waited()) << "no wait cursor for a close that was cancelled";
    shapes.clear();
    key(Platform::VirtualKey::Return);
    editor.e.app.PostClose();
    EXPECT_TRUE(editor.e.PumpUntil([&] { return editor.e.app.QuitPosted(); }, 20));
    EXPECT_TRUE(fs::exists(session));
    ASSERT_TRUE(waited()) << "the wait cursor is up before the session is written";
    const auto arrow = std::find(shapes.begin(), shapes.end(), std::pair{Platform::CursorShape::Arrow, true});
    EXPECT_TRUE(arrow != shapes.end() && arrow > std::find(shapes.begin(), shapes.end(), std::pair{Platform::CursorShape::Wait, false}))
        << "the arrow comes back after the save";
    EXPECT_EQ(editor.e.app.ExitInstance(), 0);
    LookSelection::Current() = {};
}
