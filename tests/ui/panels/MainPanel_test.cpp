#include "PanelFixture.h"

#include "app/model/Parameter.h"
#include "app/model/Registry.h"
#include "ui/panels/PresetTray.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TabControl.h"
#include "ui/tools/ToolTray.h"
#include "ui/panels/IOPanes.h"

#include <cmath>
#include <new>

namespace {

// An edit that only records what the lists did with it.
struct TestAction : Action {
    explicit TestAction(int* undone = nullptr) : undone(undone) {}
    void Undo(MainPanel&) override {
        if (undone) ++*undone;
    }
    int* undone;
};

// An undo step whose making or whose "before" runs out of memory.
struct UnmadeAction : Action {
    UnmadeAction() { throw std::bad_alloc(); }
};
struct UncapturedAction : Action {
    void CaptureBefore(MainPanel&) override { throw std::bad_alloc(); }
};

Point CentreOf(ControlPane* pane) {
    Rect r;
    pane->GetBounds(r);
    pane->LocalToWindow(r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

TEST(MainPanel, OpensOnTheCompactLookTab) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    EXPECT_EQ(p.CurrentTab(), MainPanel::kLookTab);
    EXPECT_FALSE(p.TabStrip()->IsVisible()) << "the I/O tabs are off";
    LookPane& look = f.Look();
    EXPECT_TRUE(p.HasChild(&look));
    // The compact layout: chain view, tool tray and trash can built, alive and hidden.
    ASSERT_NE(look.ChainView(), nullptr);
    ASSERT_NE(look.GetToolTray(), nullptr);
    ASSERT_NE(look.GetTrashCan(), nullptr);
    EXPECT_FALSE(look.ChainView()->IsVisible());
    EXPECT_FALSE(look.GetToolTray()->IsVisible());
    EXPECT_FALSE(look.GetTrashCan()->IsVisible());
    EXPECT_TRUE(look.GetPresetTray()->IsVisible());
    // The image area right of the side column, down to 56 pixels above the bottom.
    const Rect image = look.ImageArea()->GetRect();
    EXPECT_EQ(image.left, look.SideWidth());
    EXPECT_EQ(image.top, 38);
    EXPECT_EQ(image.bottom, 760 - 56);
    EXPECT_EQ(look.GetPresetTray()->GetRect().right, look.SideWidth());
    ASSERT_NE(look.StrengthControl(), nullptr);
    EXPECT_DOUBLE_EQ(p.GetValueByName("Strength"), 100);
    EXPECT_DOUBLE_EQ(p.ZoomFactor(), 1.0);
}

TEST(MainPanel, SideColumnAndHelpFollowTheWindowWidth) {
    struct Case {
        int width, side, help;
    };
    for (const Case c : {Case{1099, 312, 140}, Case{1100, 452, 120}, Case{1500, 452, 120}, Case{1501, 592, 120}}) {
        PanelFixture f(c.width, 760);
        EXPECT_EQ(f.Look().SideWidth(), c.side) << c.width;
        EXPECT_EQ(f.Look().HelpHeight(), c.help) << c.width;
        EXPECT_EQ(f.Look().ImageArea()->GetRect().left, c.side) << c.width;
    }
    // A resize of the same panel follows too.
    PanelFixture f(1200, 760);
    f.panel->SetRect({0, 0, 1000, 760});
    f.panel->LayoutChildren();
    EXPECT_EQ(f.Look().SideWidth(), 312);
    EXPECT_EQ(f.Look().ImageArea()->GetRect().left, 312);
}

TEST(MainPanel, ZoomKeysStepTenPercentWithinTheRange) {
    struct Case {
        double from;
        int key;
        double to;
    };
    const Case cases[] = {{100, '.', 110}, {100, ',', 90},    {95, '.', 100},     {95, ',', 90},
                          {12.5, '.', 20}, {12.5, ',', 12.5}, {3200, '.', 3200}, {3200, ',', 3190}};
    PanelFixture f;
    for (const Case& c : cases) {
        f.panel->SetValueByName("Zoom", c.from);
        ModifierKeys keys;
        EXPECT_TRUE(f.panel->OnKeyDown(c.key, keys));
        EXPECT_NEAR(f.panel->GetValueByName("Zoom"), c.to, 1e-9) << c.from << " " << char(c.key);
    }
}

TEST(MainPanel, TheWheelZoomsOverThePictureAndScrollsTheTrays) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    ModifierKeys keys;
    const Point picture = CentreOf(f.Look().ImageArea());
    const double before = p.GetPositionByName("Zoom");
    p.OnMouseWheel(picture.x, picture.y, keys, 2.5, true);  // one notch
    EXPECT_NEAR(p.GetPositionByName("Zoom"), before + 0.025, 1e-9);
    p.OnMouseWheel(picture.x, picture.y, keys, 2.5, false);  // the horizontal wheel does not zoom
    EXPECT_NEAR(p.GetPositionByName("Zoom"), before + 0.025, 1e-9);
    // Near the picture's foot, where the compact layout keeps the chain view hidden, it zooms too.
    Rect image;
    f.Look().ImageArea()->GetWindowRect(image);
    p.OnMouseWheel(picture.x, image.bottom - 20, keys, 2.5, true);
    EXPECT_NEAR(p.GetPositionByName("Zoom"), before + 0.05, 1e-9);

    // Over the side column: the tray scrolls 20 pixels a notch, the zoom stays.
    ScrollPane* tray = f.Look().GetPresetTray()->Scroller();
    // A library taller than the column (the test's library is empty).
    PresetTray::DirPane* lists = f.Look().GetPresetTray()->Directory();
    lists->SetRect({0, 0, lists->GetRect().Width(), 3000});
    tray->LayoutChildren();
    const Point side = CentreOf(f.Look().GetPresetTray());
    const double zoom = p.GetPositionByName("Zoom");
    p.OnMouseWheel(side.x, side.y, keys, -2.5, true);
    EXPECT_EQ(tray->ScrollY(), 20);
    p.OnMouseWheel(side.x, side.y, keys, 0.5, true);  // below one step: nothing
    EXPECT_EQ(tray->ScrollY(), 20);
    EXPECT_DOUBLE_EQ(p.GetPositionByName("Zoom"), zoom);
    // Over the top bar, nothing at all.
    p.OnMouseWheel(5, 5, keys, 2.5, true);
    EXPECT_DOUBLE_EQ(p.GetPositionByName("Zoom"), zoom);
}

TEST(MainPanel, AStrengthEditPostsItsRecordAndARenderAndIsOneUndoStep) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    Parameter* strength = p.Find("Strength");
    ASSERT_NE(strength, nullptr);
    f.Changes();
    f.requests.clear();
    strength->EditPosition(0.5);  // as the scrubber writes
    ASSERT_NE(p.PendingAction(), nullptr) << "the edit opened its undo step";
    p.UpdateTree();
    const auto changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].toolIndex, Pipeline::kStrengthTool);
    EXPECT_EQ(changes[0].paramIndex, 0);
    EXPECT_DOUBLE_EQ(changes[0].value, 0.5);
    ASSERT_FALSE(f.requests.empty());
    EXPECT_EQ(f.requests.back(), (std::pair<uint32_t, int32_t>{0, 1}));

    p.OnMouseUp(0, 0, 0);  // the gesture ends: committed
    EXPECT_EQ(p.UndoCount(), 1);
    p.PostCommand(new MainPanel::UndoCommand);
    p.UpdateTree();  // runs the undo; the restored value is posted on the next pass
    p.UpdateTree();
    EXPECT_DOUBLE_EQ(p.GetValueByName("Strength"), 100);
    const auto restored = f.Changes();
    ASSERT_FALSE(restored.empty());
    EXPECT_DOUBLE_EQ(restored.back().value, 1.0);
    p.PostCommand(new MainPanel::RedoCommand);
    p.UpdateTree();
    EXPECT_DOUBLE_EQ(p.GetValueByName("Strength"), 50);
}

TEST(MainPanel, UndoKeepsTwelveStepsPerTabAndANewCommitClearsRedo) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    int undone = 0;
    for (int i = 0; i < 13; ++i) {
        p.BeginAction<TestAction>(&undone);
        p.CommitAction();
    }
    EXPECT_EQ(p.UndoCount(), 12) << "the 13th commit dropped the oldest";
    for (int i = 0; i < 13; ++i) p.Undo();
    EXPECT_EQ(undone, 12);
    EXPECT_EQ(p.RedoCount(), 12);
    EXPECT_TRUE(p.CanRedo());
    p.Redo();
    EXPECT_EQ(p.UndoCount(), 1);
    p.BeginAction<TestAction>();
    p.CommitAction();
    EXPECT_EQ(p.RedoCount(), 0) << "a commit after an undo empties the redo list";

    // Two begins keep only the second; a mouse-up with nothing pending changes neither list.
    p.BeginAction<TestAction>();
    p.BeginAction<TestAction>();
    p.CommitAction();
    EXPECT_EQ(p.UndoCount(), 3);
    p.OnMouseUp(0, 0, 0);
    EXPECT_EQ(p.UndoCount(), 3);

    // An edit made on the Look tab cannot be undone from the Input tab, and can again back on Look.
    EXPECT_TRUE(p.CanUndo());
    p.SwitchTab(MainPanel::kInputTab);
    EXPECT_FALSE(p.CanUndo());
    p.SwitchTab(MainPanel::kLookTab);
    EXPECT_TRUE(p.CanUndo());

    // A step that cannot be made for want of memory is said; nothing is pending, so nothing half
    // made is committed.
    for (int kind = 0; kind < 2; ++kind) {
        p.ShowError("");
        const int steps = p.UndoCount();
        if (kind == 0) p.BeginAction<UnmadeAction>();
        else p.BeginAction<UncapturedAction>();
        EXPECT_EQ(p.PendingAction(), nullptr);
        EXPECT_EQ(p.LastMessage().rfind("This change cannot be undone.", 0), 0u) << p.LastMessage();
        EXPECT_NE(p.LastMessage().find("not enough memory"), std::string::npos) << p.LastMessage();
        p.CommitAction();
        EXPECT_EQ(p.UndoCount(), steps);
    }

    // Clearing destroys the pending action too: a later commit does nothing.
    p.BeginAction<TestAction>();
    p.PostCommand(new MainPanel::ClearUndoCommand);
    p.UpdateTree();
    p.CommitAction();
    EXPECT_EQ(p.UndoCount(), 0);
    EXPECT_EQ(p.RedoCount(), 0);
}

TEST(MainPanel, TabSwitchesRequestTheOutputViewOnlyWhenLeavingLook) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    f.requests.clear();
    p.SwitchTab(MainPanel::kOutputTab);
    EXPECT_EQ(f.requests, (std::vector<std::pair<uint32_t, int32_t>>{{4, 1}}));
    f.requests.clear();
    p.SwitchTab(MainPanel::kInputTab);
    EXPECT_TRUE(f.requests.empty());
    p.SwitchTab(7);  // out of range: stays, re-attached
    EXPECT_EQ(p.CurrentTab(), MainPanel::kInputTab);
    EXPECT_TRUE(p.HasChild(p.PaneOfTab(MainPanel::kInputTab)));
    EXPECT_FALSE(p.HasChild(p.GetLookPane()));
}

TEST(MainPanel, TheHelpSwitchIsKeptInTheSettings) {
    TestSupport::ScopedUserFolders settings;
    {
        PanelFixture f(1200, 760, false);
        EXPECT_FALSE(f.Look().IsHelpPanelShown());
        f.panel->Find("Help")->EditStep(1);
        f.panel->UpdateTree();
        EXPECT_TRUE(f.Look().IsHelpPanelShown());
        // The preset tray ends at the help panel's top.
        EXPECT_EQ(f.Look().GetPresetTray()->GetRect().bottom, f.Look().GetRect().Height() - f.Look().HelpHeight());
    }
    EXPECT_EQ(ReadRegistryDword("HelpPanel"), 1);
    PanelFixture again(1200, 760, false);
    again.panel->UpdateTree();
    EXPECT_TRUE(again.Look().IsHelpPanelShown());
}
