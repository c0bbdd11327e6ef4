// The look theater on the main panel: its cycle on the window's clock, the order it plays the
// library in, pause and steps, and the two ways of stopping (keep the shown look, or go back).
#include "PanelFixture.h"

#include "app/model/ListParameter.h"
#include "app/model/Preferences.h"
#include "lookfiles/LookSelection.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "support/LookFileWriter.h"
#include "ui/panels/AutoShow.h"
#include "ui/panels/PresetTray.h"
#include "ui/toolkit/BigCamera.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/MenuControl.h"
#include "ui/tools/ToolControl.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Pos = std::pair<int, int>;  // category, look
using TestSupport::WriteExposureLook;

// The library: two looks at the top ("Top0", "Top1" at +0.0, +0.1 stops), three in "Cool" and two
// in "Warm" (-0.1 stops apart), so that every look has its own exposure. The clock is the window's.
struct TheaterFixture {
    TestSupport::ScopedUserFolders folders;
    TestSupport::TempDir program;
    std::optional<PanelFixture> f;
    Preferences saved = Preferences::Instance();

    TheaterFixture() {
        LookSelection::Current() = {};
        fs::create_directories(folders.Dir() / "data");
        WriteExposureLook(Top() / "Top0.vu5", 0.0);
        WriteExposureLook(Top() / "Top1.vu5", 0.1);
        for (int i = 0; i < 3; ++i) WriteExposureLook(Top() / "Cool" / ("Cool" + std::to_string(i) + ".vu5"), -1.0 - 0.1 * i);
        for (int i = 0; i < 2; ++i) WriteExposureLook(Top() / "Warm" / ("Warm" + std::to_string(i) + ".vu5"), 1.0 + 0.1 * i);
        SampleImage::Instance().SetProgramFolder(program.Path());
        SampleImage::Instance().Load(false);
        PresetList::Instance().InitFolders(program.Path(), folders.Dir() / "data");
        PresetList::Instance().Reload();
        f.emplace(1200, 760, false);
        f->pipeline.SetRenderMethod(1, false);
        SetInputWindow(&f->window);
        Preferences::Instance().AutoShowFade = 20;
        Preferences::Instance().AutoShowSpeed = 30;
    }
    ~TheaterFixture() {
        SetInputWindow(nullptr);
        f.reset();
        PresetList::Instance().Clear();
        LookSelection::Current() = {};
        Preferences::Instance() = saved;
    }
    fs::path Top() const { return fs::path(program.Path()) / "Dovuz"; }
    MainPanel& Panel() { return *f->panel; }
    LookPane& Look() { return f->Look(); }
    AutoShow& Theater() { return f->Look().Theater(); }
    // The first tool's exposure in the Pipeline: which look is applied.
    double Exposure() {
        CriticalSectionLock hold(f->pipeline.renderLock);
        return f->pipeline.ToolCount() > 0 ? f->pipeline.ToolAt(0)->values[0] : -99;
    }
    // Ticks every 10 ms until the state changes; the milliseconds it took.
    int TicksUntilChange(int limit = 20000) {
        const int state = Theater().CurrentState();
        for (int ms = 0; ms <= limit; ms += 10) {
            Theater().Tick();
            if (Theater().CurrentState() != state) return ms;
            f->window.AdvanceClock(10);
        }
        return -1;
    }
    ToggleButton& ViewToggle() { return *dynamic_cast<ToggleButton*>(Look().ChildWithId('show')); }
    bool NameShown() { return Look().HasChild(Look().GetNameEditor()); }
    std::string ShownName() {
        std::string name;
        Look().GetNameEditor()->GetTitle(name);
        return NameShown() ? name : std::string();
    }
    bool Key(int key) { return Panel().OnKeyDown(key, ModifierKeys{}); }
    // A press on the first chain tool, away from its switches.
    void PressFirstTool() {
        ToolControl* tool = ChainOf(Look())->ToolAt(0);
        ASSERT_NE(tool, nullptr);
        Rect b;
        tool->GetBounds(b);
        tool->MouseDown(&f->context, b.right - 30, b.top);
    }
    // The user's look before the theater, "Cool1" (-1.1); the undo count with it.
    int ApplyUsersLook() {
        Look().SelectLook(1, 1, true, true);
        Panel().UpdateTree();
        return Panel().UndoCount();
    }
    // Once the theater stopped keeping a look: that look on screen and selected, in one undo step
    // more than `undo` whose undo returns to the user's look.
    void ExpectKeptInOneStep(const char* how, double kept, Pos selected, int undo) {
        MainPanel& p = Panel();
        p.UpdateTree();
        EXPECT_DOUBLE_EQ(Exposure(), kept) << how << ": the look on screen is kept";
        EXPECT_EQ(Pos(LookSelection::Current().category, LookSelection::Current().index), selected) << how;
        EXPECT_EQ(p.UndoCount(), undo + 1) << how;
        if (p.UndoCount() != undo + 1) return;
        p.Undo();
        p.UpdateTree();
        EXPECT_DOUBLE_EQ(Exposure(), -1.1) << how << ": undo returns to the look from before the theater";
        EXPECT_EQ(Pos(LookSelection::Current().category, LookSelection::Current().index), Pos(1, 1)) << how;
    }
    void ChooseFolder(int choice) {
        auto* menu = dynamic_cast<AutoShow::SubDirMenu*>(Look().ChildWithId('shwm'));
        ASSERT_NE(menu, nullptr);
        Panel().SetValueByName("ShowDirList", choice);
        Panel().NotifyCommand(menu->Menu());
    }
};

}  // namespace

// A cycle: fade-out, gap, fade-in, hold, each from the tick that starts its clock; the spans come
// from the preferences at each state, a stored 0 giving the default span, never none.
TEST(AutoShow, OneCycleTakesTheFadesTheGapAndTheHold) {
    struct Case {
        int32_t fade, speed;
        int fadeMs, holdMs;
    } cases[] = {
        {20, 30, 1000, 3000},  // the stored defaults
        {0, 0, 1000, 3000},    // nothing stored: the defaults, not a zero span
        {-5, -1, 1000, 3000},
        {4, 5, 200, 500},
        {50, 100, 2500, 10000},
    };
    TheaterFixture t;
    for (const Case& c : cases) {
        Preferences::Instance().AutoShowFade = c.fade;
        Preferences::Instance().AutoShowSpeed = c.speed;
        AutoShow& show = t.Theater();
        show.Start();
        ASSERT_EQ(show.CurrentState(), AutoShow::kFadingOut);
        BigCamera* cover = t.Look().Camera();
        ASSERT_NE(cover, nullptr) << "the cover comes at the start";
        EXPECT_EQ(cover->Mode(), 1);
        EXPECT_TRUE(cover->OpacityAnimating());
        EXPECT_DOUBLE_EQ(cover->AnimationTargetOpacity(), 1.0);
        // The first tick starts the clock; the state ends when its span has passed since then (to
        // the tick: the clock is read in seconds).
        EXPECT_NEAR(t.TicksUntilChange(), c.fadeMs, 10) << c.fade;
        EXPECT_EQ(show.CurrentState(), AutoShow::kGap);
        ASSERT_NE(t.Look().Camera(), nullptr);
        EXPECT_DOUBLE_EQ(t.Look().Camera()->Opacity(), 1.0) << "covered while the look changes";
        EXPECT_FALSE(t.NameShown());
        EXPECT_NEAR(t.TicksUntilChange(), 500, 10);
        EXPECT_EQ(show.CurrentState(), AutoShow::kFadingIn);
        ASSERT_NE(t.Look().Camera(), nullptr);
        EXPECT_DOUBLE_EQ(t.Look().Camera()->AnimationTargetOpacity(), 0.0);
        EXPECT_EQ(t.ShownName(), show.LookName()) << "the name comes with the fade-in";
        EXPECT_NEAR(t.TicksUntilChange(), c.fadeMs, 10);
        EXPECT_EQ(show.CurrentState(), AutoShow::kHolding);
        EXPECT_EQ(t.Look().Camera(), nullptr) << "the cover is gone while the look holds";
        EXPECT_NEAR(t.TicksUntilChange(), c.holdMs, 10) << c.speed;
        EXPECT_EQ(show.CurrentState(), AutoShow::kFadingOut);
        show.Stop(false);
        EXPECT_EQ(t.Look().Camera(), nullptr);
    }
}

// The order of the looks: "All Dovuz" runs through every category and back to the top; one folder
// wraps in itself; a backward step before the first look goes to the last one.
TEST(AutoShow, StepsWrapAcrossCategoriesOrInOneFolder) {
    struct Case {
        int choice;
        bool forward;
        std::vector<Pos> looks;
    } cases[] = {
        {0, true, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {0, 0}, {0, 1}}},
        {0, false, {{2, 1}, {2, 0}, {1, 2}, {1, 1}, {1, 0}, {0, 1}, {0, 0}, {2, 1}}},
        {1, true, {{1, 0}, {1, 1}, {1, 2}, {1, 0}}},
        {1, false, {{1, 2}, {1, 1}, {1, 0}, {1, 2}}},
        {2, true, {{2, 0}, {2, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        TheaterFixture t;
        ASSERT_EQ(PresetList::Instance().GetCategory(1)->GetCategoryName(), "Cool");
        t.Panel().SetValueByName("ShowDirList", c.choice);
        AutoShow& show = t.Theater();
        show.Start();
        for (size_t i = 0; i < c.looks.size(); ++i) {
            if (c.forward) show.Next();
            else show.Previous();
            const auto [category, look] = c.looks[i];
            EXPECT_EQ(Pos(c.choice ? c.choice : show.Category(), show.Look()), c.looks[i]) << c.choice << " step " << i;
            std::string name;
            PresetList::Instance().GetLookName(category, look, name);
            EXPECT_EQ(show.LookName(), name);
            EXPECT_EQ(t.ShownName(), name) << "a step shows the name at once";
            EXPECT_EQ(t.Look().Camera(), nullptr) << "and no cover";
            EXPECT_EQ(show.CurrentState(), AutoShow::kHolding);
        }
        show.Stop(false);
    }
}

// A step backward sets the direction of the automatic advance until a step forward.
TEST(AutoShow, TheAdvanceKeepsTheDirectionOfTheLastStep) {
    TheaterFixture t;
    Preferences::Instance().AutoShowFade = 2;
    Preferences::Instance().AutoShowSpeed = 1;
    AutoShow& show = t.Theater();
    show.Start();
    EXPECT_TRUE(t.Key(29));
    EXPECT_TRUE(t.Key('d'));
    ASSERT_EQ(Pos(show.Category(), show.Look()), Pos(0, 1));
    EXPECT_TRUE(t.Key(28));
    EXPECT_TRUE(show.Backward());
    ASSERT_EQ(show.Look(), 0);
    // Hold, fade-out: the look changes at the end of the fade-out, backward into the last category.
    t.TicksUntilChange();
    t.TicksUntilChange();
    EXPECT_EQ(Pos(show.Category(), show.Look()), Pos(2, 1));
    t.TicksUntilChange();
    t.TicksUntilChange();
    t.TicksUntilChange();
    t.TicksUntilChange();
    EXPECT_EQ(Pos(show.Category(), show.Look()), Pos(2, 0)) << "still backward";
    EXPECT_TRUE(t.Key('d'));
    EXPECT_FALSE(show.Backward());
    EXPECT_EQ(Pos(show.Category(), show.Look()), Pos(2, 1));
    show.Stop(false);
    show.Start();
    EXPECT_FALSE(show.Backward()) << "a new start goes forward";
    EXPECT_EQ(Pos(show.Category(), show.Look()), Pos(2, 1)) << "and on from the last look shown";
}

// Space pauses at once, whatever the state; the toggle then reads "Paused". Space again resumes
// in the holding state with the clock it had: a passed deadline ends the hold at the next tick.
TEST(AutoShow, SpacePausesAtOnceAndResumesHolding) {
    TheaterFixture t;
    AutoShow& show = t.Theater();
    EXPECT_TRUE(t.Key(' ')) << "space belongs to the theater on the Look tab, even stopped";
    EXPECT_FALSE(show.Running());
    show.Start();
    EXPECT_TRUE(t.ViewToggle().IsDown());
    EXPECT_EQ(t.ViewToggle().OnLabel(), "View");
    show.Tick();
    t.f->window.AdvanceClock(500);
    EXPECT_TRUE(t.Key(' '));
    EXPECT_EQ(show.CurrentState(), AutoShow::kPaused);
    EXPECT_TRUE(t.ViewToggle().IsDown());
    EXPECT_EQ(t.ViewToggle().OnLabel(), "Paused");
    EXPECT_EQ(t.ViewToggle().OffLabel(), "Paused");
    const double before = t.Exposure();
    for (int i = 0; i < 100; ++i) {
        t.f->window.AdvanceClock(100);
        t.Panel().UpdateTree();
    }
    EXPECT_EQ(show.CurrentState(), AutoShow::kPaused) << "ten seconds later";
    EXPECT_EQ(show.Look(), -1);
    EXPECT_DOUBLE_EQ(t.Exposure(), before);
    t.Key(29);
    EXPECT_EQ(show.CurrentState(), AutoShow::kPaused) << "a step leaves a paused theater paused";
    EXPECT_EQ(show.Look(), 0);
    EXPECT_DOUBLE_EQ(t.Exposure(), 0.0);
    EXPECT_TRUE(t.Key(' '));
    EXPECT_EQ(show.CurrentState(), AutoShow::kHolding);
    EXPECT_EQ(t.ViewToggle().OnLabel(), "View");
    // The step stopped the clock: the hold starts anew.
    EXPECT_NEAR(t.TicksUntilChange(), 3000, 10);
    // Paused with the clock running past its deadline: the resumed hold ends at once.
    show.Tick();
    t.Key(' ');
    t.f->window.AdvanceClock(5000);
    t.Key(' ');
    show.Tick();
    EXPECT_EQ(show.CurrentState(), AutoShow::kFadingOut);
    show.Stop(false);
    EXPECT_FALSE(t.ViewToggle().IsDown());
    EXPECT_EQ(t.ViewToggle().OnLabel(), "View");
}

// Enter keeps the shown look: one command on the queue applies it as one undo step, and that
// step's undo goes back to the user's look from before the start, not to the shown one.
TEST(AutoShow, EnterKeepsTheShownLookAsOneUndoStep) {
    TheaterFixture t;
    MainPanel& p = t.Panel();
    t.Look().SelectLook(1, 1, true, true);
    ASSERT_DOUBLE_EQ(t.Exposure(), -1.1);
    const int undo = p.UndoCount();
    AutoShow& show = t.Theater();
    show.Start();
    show.Next();
    show.Next();
    show.Next();
    ASSERT_EQ(Pos(show.Category(), show.Look()), Pos(1, 0));
    EXPECT_EQ(p.UndoCount(), undo) << "the shown looks make no undo steps";
    EXPECT_TRUE(t.Key(13));
    EXPECT_FALSE(show.Running());
    EXPECT_EQ(t.Look().Camera(), nullptr);
    p.UpdateTree();
    EXPECT_DOUBLE_EQ(t.Exposure(), -1.0);
    EXPECT_EQ(LookSelection::Current().category, 1);
    EXPECT_EQ(LookSelection::Current().index, 0);
    EXPECT_EQ(t.ShownName(), "Cool0");
    EXPECT_EQ(p.UndoCount(), undo + 1);
    p.Undo();
    p.UpdateTree();
    EXPECT_DOUBLE_EQ(t.Exposure(), -1.1) << "undo returns to the look from before the theater";
    EXPECT_EQ(LookSelection::Current().index, 1);
    EXPECT_EQ(t.ShownName(), "Cool1");
    p.Redo();
    p.UpdateTree();
    EXPECT_DOUBLE_EQ(t.Exposure(), -1.0);

    // With one folder chosen, the kept look is that folder's (the look after the last one shown).
    p.SetValueByName("ShowDirList", 2);
    show.Start();
    show.Next();
    t.Key(13);
    p.UpdateTree();
    EXPECT_DOUBLE_EQ(t.Exposure(), 1.1);
    EXPECT_EQ(LookSelection::Current().category, 2);
}

// A folder chosen while the theater runs: until its first look shows, the chain still holds the last
// look shown, and keeping (Enter, or a press on a chain tool) keeps that one, undoable to the look
// from before the theater. Kept before any library look showed, the user's look stays, with no step.
TEST(AutoShow, KeepingBeforeAChosenFolderShowsKeepsTheLookOnScreen) {
    struct Case {
        const char* how;
        bool pressTool;
        int steps;
        double kept;
        int category, index;
    };
    const Case cases[] = {{"Enter", false, 2, 0.1, 0, 1}, {"a tool press", true, 2, 0.1, 0, 1}, {"Enter, nothing shown", false, 0, -1.1, 1, 1}};
    for (const Case& c : cases) {
        TheaterFixture t;
        MainPanel& p = t.Panel();
        t.Look().SelectLook(1, 1, true, true);
        p.UpdateTree();
        ASSERT_DOUBLE_EQ(t.Exposure(), -1.1);
        const int undo = p.UndoCount();
        AutoShow& show = t.Theater();
        show.Start();
        for (int i = 0; i < c.steps; ++i) show.Next();
        t.ChooseFolder(2);
        p.UpdateTree();
        ASSERT_DOUBLE_EQ(t.Exposure(), c.kept) << c.how << ": on screen before the folder's first look";
        if (c.pressTool) t.PressFirstTool();
        else EXPECT_TRUE(t.Key(13));
        EXPECT_FALSE(show.Running()) << c.how;
        p.UpdateTree();
        EXPECT_DOUBLE_EQ(t.Exposure(), c.kept) << c.how << ": the look on screen is kept";
        EXPECT_EQ(Pos(LookSelection::Current().category, LookSelection::Current().index), Pos(c.category, c.index)) << c.how;
        EXPECT_EQ(p.UndoCount(), undo + (c.steps > 0 ? 1 : 0)) << c.how;
        if (c.steps == 0) continue;
        p.Undo();
        p.UpdateTree();
        EXPECT_DOUBLE_EQ(t.Exposure(), -1.1) << c.how << ": undo returns to the look from before the theater";
        EXPECT_EQ(Pos(LookSelection::Current().category, LookSelection::Current().index), Pos(1, 1)) << c.how;
    }
}

// Passing a look that does not load (an empty folder, a file gone or damaged since the library was
// read) leaves the last look that loaded on screen; keeping then keeps that one, undoable to the look
// from before the theater, never a look that is not there.
TEST(AutoShow, KeepingAfterALookThatDidNotLoadKeepsTheLookOnScreen) {
    enum Trouble { kEmptyTop, kFolderEmptied, kDamagedNext };
    struct Case {
        const char* how;
        Trouble trouble;
        bool pressTool;
        double kept;
        Pos selected;
    };
    const Case cases[] = {
        {"All Dovuz past a top folder without looks", kEmptyTop, false, 1.1, {2, 1}},
        {"a chosen folder emptied since it was read", kFolderEmptied, true, 0.0, {0, 0}},
        {"a damaged look next in line", kDamagedNext, false, 0.0, {0, 0}},
    };
    for (const Case& c : cases) {
        TheaterFixture t;
        MainPanel& p = t.Panel();
        if (c.trouble == kEmptyTop) {
            fs::remove(t.Top() / "Top0.vu5");
            fs::remove(t.Top() / "Top1.vu5");
            PresetList::Instance().Reload();
            ASSERT_EQ(PresetList::Instance().GetCategory(0)->GetLookCount(), 0);
        }
        const int undo = t.ApplyUsersLook();
        ASSERT_DOUBLE_EQ(t.Exposure(), -1.1);
        AutoShow& show = t.Theater();
        show.Start();
        if (c.trouble == kEmptyTop) {
            // The five looks of the folders, then the empty top.
            for (int i = 0; i < 6; ++i) show.Next();
            ASSERT_EQ(Pos(show.Category(), show.Look()), Pos(0, 0));
        } else {
            show.Next();
            ASSERT_DOUBLE_EQ(t.Exposure(), 0.0);
            if (c.trouble == kFolderEmptied) {
                t.ChooseFolder(2);
                fs::remove_all(t.Top() / "Warm");
            } else {
                fs::resize_file(t.Top() / "Top1.vu5", fs::file_size(t.Top() / "Top1.vu5") - 9);
            }
            show.Next();
        }
        p.UpdateTree();
        ASSERT_DOUBLE_EQ(t.Exposure(), c.kept) << c.how << ": the last look that loaded stays on screen";
        if (c.pressTool) t.PressFirstTool();
        else EXPECT_TRUE(t.Key(13));
        EXPECT_FALSE(show.Running()) << c.how;
        t.ExpectKeptInOneStep(c.how, c.kept, c.selected, undo);
    }
}

// A look chosen in the library while the theater runs ends it: that look stays (the theater does not
// move on from it, Esc does not drop it), one undo step back to the look from before the theater. A
// chosen look that cannot be read leaves the shown one, kept the same way.
TEST(AutoShow, ALibraryLookChosenWhileItRunsIsKept) {
    struct Case {
        const char* how;
        bool damaged;
        double kept;
        Pos selected;
    };
    const Case cases[] = {{"a look", false, 0.1, {0, 1}}, {"a damaged look", true, 0.0, {0, 0}}};
    for (const Case& c : cases) {
        TheaterFixture t;
        MainPanel& p = t.Panel();
        const int undo = t.ApplyUsersLook();
        AutoShow& show = t.Theater();
        show.Start();
        show.Next();
        ASSERT_DOUBLE_EQ(t.Exposure(), 0.0);
        if (c.damaged) fs::resize_file(t.Top() / "Top1.vu5", fs::file_size(t.Top() / "Top1.vu5") - 9);
        Rect r;
        t.Look().GetPresetTray()->Directory()->List(0)->ItemAt(1)->GetWindowRect(r);
        const Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ASSERT_TRUE(p.OnMouseDown(at.x, at.y, {}, false, 0));
        p.OnMouseUp(at.x, at.y, 0);
        EXPECT_FALSE(show.Running()) << c.how;
        for (int i = 0; i < 100; ++i) {
            t.f->window.AdvanceClock(100);
            p.UpdateTree();
        }
        t.Key(27);
        t.ExpectKeptInOneStep(c.how, c.kept, c.selected, undo);
    }
}

// Esc, the toggle, a tab switch: the look from before the start comes back as it was (tools,
// strength, selection and name, the bypass switch), and the undo history with it.
TEST(AutoShow, EscapeRestoresTheLookFromBeforeTheStart) {
    TheaterFixture t;
    MainPanel& p = t.Panel();
    t.Look().SelectLook(2, 1, true, true);
    p.SetValueByName("Strength", 60);
    t.Look().SetMasterBypass(true);
    const int undo = p.UndoCount();
    ASSERT_GE(undo, 1);
    AutoShow& show = t.Theater();
    show.Start();
    for (int i = 0; i < 4; ++i) show.Next();
    ASSERT_DOUBLE_EQ(t.Exposure(), -1.1);
    EXPECT_FALSE(t.Look().IsMasterBypassed()) << "a shown look is seen without the bypass";
    EXPECT_TRUE(t.Key(27));
    EXPECT_FALSE(show.Running());
    p.UpdateTree();
    EXPECT_DOUBLE_EQ(t.Exposure(), 1.1);
    EXPECT_DOUBLE_EQ(p.GetValueByName("Strength"), 60);
    EXPECT_TRUE(t.Look().IsMasterBypassed());
    EXPECT_EQ(LookSelection::Current().category, 2);
    EXPECT_EQ(LookSelection::Current().index, 1);
    EXPECT_EQ(t.ShownName(), "Warm1");
    EXPECT_EQ(p.UndoCount(), undo) << "watching looks costs no undo history";
    EXPECT_EQ(t.Look().Camera(), nullptr);
    EXPECT_FALSE(t.ViewToggle().IsDown());
    // Another tab stops it the same way.
    show.Start();
    show.Next();
    p.SwitchTab(MainPanel::kInputTab);
    EXPECT_FALSE(show.Running());
    EXPECT_DOUBLE_EQ(t.Exposure(), 1.1);
}

// The folder list: "All Dovuz" and the folders in the library's order; a choice past the folders
// there are now goes back to "All Dovuz". Opening the menu refills it from the library.
TEST(AutoShow, TheFolderListFollowsTheLibrary) {
    TheaterFixture t;
    auto& list = *dynamic_cast<ListParameter*>(t.Panel().Find("ShowDirList"));
    EXPECT_EQ(list.items, (std::vector<std::string>{"All Dovuz", "Cool", "Warm"})) << "filled as the pane is built";
    int32_t max = 0;
    list.GetMax(max);
    EXPECT_EQ(max, 2);
    EXPECT_EQ(list.StepCount(), 3);
    list.StoreValue(2);
    AutoShow::FillFolderList(list);
    EXPECT_EQ(t.Theater().MenuChoice(), 2) << "a folder that is still there stays chosen";

    fs::remove_all(t.Top() / "Warm");
    PresetList::Instance().Reload();
    auto* menu = dynamic_cast<AutoShow::SubDirMenu*>(t.Look().ChildWithId('shwm'));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->BoundParameter(0), &list);
    menu->PreparePopup();
    EXPECT_EQ(list.items, (std::vector<std::string>{"All Dovuz", "Cool"}));
    EXPECT_EQ(t.Theater().MenuChoice(), 0) << "the stale choice went back to all";
    EXPECT_EQ(menu->Caption(), "All Dovuz");
    list.GetMax(max);
    EXPECT_EQ(max, 1);

    // A choice in the open menu starts that folder from its beginning.
    AutoShow& show = t.Theater();
    show.Start();
    show.Next();
    show.Next();
    ASSERT_EQ(show.Look(), 1);
    t.Panel().SetValueByName("ShowDirList", 1);
    t.Panel().NotifyCommand(menu->Menu());
    show.Next();
    EXPECT_EQ(Pos(1, 0), Pos(t.Theater().MenuChoice(), show.Look())) << "the folder's first look, none skipped";
    show.Stop(false);
}
