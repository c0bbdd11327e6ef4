/*
 * Tests a tab control of up to three titled tabs on a 100×20 rect, bound to the test panel's page
 * parameter. It covers how the width is split into tabs, what a drag or click selects, which
 * notices the panel logs and how the baseline is drawn. In the fixture, Add builds the tabs, gives
 * the second one a help entry and sets the id that shows in the log as "tabs". It binds unless
 * told not to, then adds the control to the panel.
 */
#include "ui/toolkit/TabControl.h"

#include "support/ControlPanel.h"
#include "ui/toolkit/HelpEntry.h"
#include "ui/toolkit/Palette.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

const HelpEntry kLookHelp = {"Look", nullptr, "The look tab."};

class TabTest : public ::testing::Test {
protected:
    TabTest() : h(160, 60) {}
    TabControl* Add(int tabs, bool bind = true) {
        auto* t = new TabControl(&h.panel, {10, 10, 110, 30}, nullptr);
        const char* titles[] = {"Input", "Look", "Output"};
        for (int i = 0; i < tabs; ++i) t->AddTab(titles[i], i == 1 ? &kLookHelp : nullptr);
        t->SetId('tabs');
        if (bind) t->BindParameter(h.panel.At(ControlPanel::kPage));
        h.panel.AddChild(t, true);
        return t;
    }
    ControlHarness h;
};

TEST_F(TabTest, ThreeTabsShareTheWidthAndTheRemainderBelongsToNone) {
    TabControl* t = Add(3);
    // 100 pixels over 3 tabs gives 33 each, and the one pixel left over at x 99 hits no tab.
    EXPECT_EQ(t->TabWidth(), 33);
    struct Case {
        int x, y, tab;
    } cases[] = {{0, 0, 0}, {32, 19, 0}, {33, 5, 1}, {98, 5, 2}, {99, 5, -1}, {50, 20, -1}, {-1, 5, -1}};
    for (const Case& c : cases) EXPECT_EQ(t->TabAt({c.x, c.y}), c.tab) << c.x << "," << c.y;
    // HelpEntryAt is given window coordinates: 10 + 40 is local x 40, in the second tab, the only
    // one with a help entry.
    EXPECT_EQ(t->HelpEntryAt({10 + 40, 15}), &kLookHelp);
    EXPECT_EQ(t->HelpEntryAt({10 + 5, 15}), nullptr);
}

TEST_F(TabTest, DraggingAcrossTabsSelectsEachWithANotice) {
    TabControl* t = Add(3);
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 15, 15), Step(S::Press), Step(S::MoveTo, 50, 15), Step(S::MoveTo, 60, 15),
            Step(S::MoveTo, 90, 15), Step(S::Release), Step(S::Wait, 30)});
    EXPECT_EQ(t->SelectedIndex(), 2);
    EXPECT_EQ(h.panel.StepAt(ControlPanel::kPage), 2);
    // The press on tab 0 changes nothing. Entering tabs 1 and 2 at x 50 and 90 each logs a page
    // edit plus a value notice with flag 0, while x 60 stays in tab 1 and adds nothing.
    EXPECT_EQ(h.panel.log, (std::vector<std::string>{"edit Page Look", "value tabs 0", "edit Page Output", "value tabs 0"}));
    // The baseline is open under the selected tab only.
    EXPECT_EQ(h.Pixel(20, 29), ColorWhite);
    EXPECT_NE(h.Pixel(90, 29), ColorWhite);
}

TEST_F(TabTest, ClicksOnTheSelectedTabSendNothingButADoubleClickSendsFlagOne) {
    TabControl* t = Add(3);
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 15, 15), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    EXPECT_TRUE(h.panel.log.empty());
    h.Play({Step(S::DoubleClick), Step(S::Release), Step(S::Wait, 30)});
    // A double click on the already selected tab sends flag 1 and keeps the selection.
    EXPECT_EQ(h.panel.log, (std::vector<std::string>{"value tabs 1"}));
    EXPECT_EQ(t->SelectedIndex(), 0);
    // Changed elsewhere: the next timer pass follows.
    h.panel.SetStepAt(ControlPanel::kPage, 1);
    h.Play({Step(S::Wait, 60)});
    EXPECT_EQ(t->SelectedIndex(), 1);
}

TEST_F(TabTest, UnboundTabsStillSelectAndNotify) {
    TabControl* t = Add(3, false);
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 80, 15), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    EXPECT_EQ(t->SelectedIndex(), 2);
    EXPECT_EQ(h.panel.log, (std::vector<std::string>{"value tabs 0"}));
    // Unbound, the tab still selects and notifies, but the page step stays 0.
    EXPECT_EQ(h.panel.StepAt(ControlPanel::kPage), 0);
}

TEST_F(TabTest, WithoutTabsOnlyTheBottomRowIsDrawn) {
    TabControl* t = Add(0);
    h.Play({Step(S::Wait, 30)});
    EXPECT_EQ(t->TabAt({5, 5}), -1);
    // Every sample along the bottom row is the white line, since no tab opens it.
    for (int x = 10; x < 110; x += 7) EXPECT_EQ(h.Pixel(x, 29), ColorWhite);
    EXPECT_EQ(h.Pixel(50, 15), 0xFF2E2E2Eu);
}

}  // namespace
