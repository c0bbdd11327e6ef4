#include "ui/toolkit/MenuControl.h"

#include "support/ControlPanel.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PopupTextMenu.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

class MenuTest : public ::testing::Test {
protected:
    MenuTest() : h(200, 120) {}
    PopupTextMenu* AddPopup(const Rect& rect, bool bind = true) {
        auto* popup = new PopupTextMenu(&h.panel, rect, nullptr, nullptr);
        popup->SetId('mode');
        if (bind) {
            popup->BindParameter(h.panel.At(ControlPanel::kMode));
            popup->SyncFromParameters();
        }
        h.panel.AddChild(popup, true);
        return popup;
    }
    ControlHarness h;
};

TEST_F(MenuTest, ItemsFollowTheListAndSizeTheMenu) {
    PopupTextMenu* popup = AddPopup({10, 10, 80, 26});
    MenuControl* menu = popup->Menu();
    popup->PreparePopup();
    ASSERT_EQ(menu->ItemCount(), 3);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    const int widest = labeler.TextWidth("Logarithmic");
    EXPECT_EQ(menu->GetRect().Width(), widest + 2 + 28 + 2);
    EXPECT_EQ(menu->GetRect().Height(), 2 + 3 * (labeler.LineHeight() + 4));
    EXPECT_EQ(menu->ItemAt(1).top, labeler.LineHeight() + 4);
    EXPECT_EQ(popup->Caption(), "Linear");

    // A list too wide is held to 502 pixels; no parameter and no list is an empty 2 × 2 menu.
    MenuControl loose(nullptr, {5, 5, 10, 10}, nullptr, nullptr);
    const std::vector<std::string> wide = {std::string(120, 'W')};
    loose.SetItems(&wide);
    EXPECT_EQ(loose.GetRect(), (Rect{5, 5, 5 + 502, loose.GetRect().bottom}));
    loose.SetItems(nullptr);
    EXPECT_EQ(loose.GetRect(), (Rect{5, 5, 7, 7}));
}

TEST_F(MenuTest, PlacedBesideTheButtonAboveItNearTheBottomAndInsideTheWindow) {
    struct Case {
        Rect button;
        const char* what;
    };
    const Case cases[] = {{{10, 10, 80, 26}, "room below"}, {{10, 100, 80, 116}, "bottom edge"}, {{150, 10, 196, 26}, "right edge"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupTextMenu* popup = AddPopup(c.button);
        h.Play({S{}, Step(S::MoveTo, c.button.left + 5, c.button.top + 5), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
        ASSERT_EQ(h.panel.ActivePopup(), popup->Menu());
        const Rect m = popup->Menu()->GetRect();
        const int w = m.Width(), ht = m.Height();
        if (std::string(c.what) == "room below") {
            EXPECT_EQ(m, (Rect{70, 24, 70 + w, 24 + ht}));
        }
        if (std::string(c.what) == "bottom edge") {
            EXPECT_EQ(m.bottom, c.button.top - 2);  // opens above, its bottom 2 pixels over the button
            EXPECT_EQ(m.left, 70);
        }
        if (std::string(c.what) == "right edge") {
            EXPECT_EQ(m.right, 200);
        }
        h.Play({Step(S::MoveTo, 1, 118), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
        EXPECT_EQ(h.panel.ActivePopup(), nullptr);  // a press elsewhere closes it
        h.panel.DeleteChild(popup);
    }
}

TEST_F(MenuTest, PressDragReleaseChoosesAndClosesTheMenu) {
    PopupTextMenu* popup = AddPopup({10, 10, 80, 26});
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 20, 15), Step(S::Press), Step(S::Wait, 30)});
    MenuControl* menu = popup->Menu();
    ASSERT_EQ(h.panel.ActivePopup(), menu);
    EXPECT_EQ(menu->Parent(), &h.panel);  // only while open: its notices go to the root
    Rect item = menu->ItemRect(1).Offset(menu->GetRect().left, menu->GetRect().top);
    // The first move into the menu hands the press over; the menu tracks the ones after it.
    h.Play({Step(S::MoveTo, item.left + 20, item.top + 2), Step(S::MoveTo, item.left + 21, item.top + 3), Step(S::Wait, 30)});
    EXPECT_EQ(h.panel.CapturedPane(), menu);
    EXPECT_EQ(menu->SelectedIndex(), 1);
    // The hovered item is drawn gold on black.
    EXPECT_EQ(h.Pixel(item.left + 2, item.top + 1), ColorBlack);
    h.Play({Step(S::Release), Step(S::Wait, 150)});
    EXPECT_EQ(h.panel.StepAt(ControlPanel::kMode), 1);
    EXPECT_EQ(h.panel.ActivePopup(), nullptr);
    EXPECT_EQ(popup->Caption(), "Logarithmic");
    EXPECT_EQ(menu->Parent(), nullptr);
    EXPECT_EQ(h.panel.log, (std::vector<std::string>{"edit Mode Logarithmic", "command 0"}));
}

TEST_F(MenuTest, ClickOpensClickOnItemChoosesClickOnNothingCloses) {
    PopupTextMenu* popup = AddPopup({10, 10, 80, 26});
    MenuControl* menu = popup->Menu();
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 20, 15), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    ASSERT_EQ(h.panel.ActivePopup(), menu);
    // The current entry is black on gold with its mark.
    Rect first = menu->ItemRect(0).Offset(menu->GetRect().left, menu->GetRect().top);
    EXPECT_EQ(h.Pixel(first.right - 2, first.top + 1), ColorGold);
    Rect third = menu->ItemRect(2).Offset(menu->GetRect().left, menu->GetRect().top);
    h.Play({Step(S::MoveTo, third.left + 20, third.top + 3), Step(S::Press), Step(S::Release), Step(S::Wait, 150)});
    EXPECT_EQ(h.panel.StepAt(ControlPanel::kMode), 2);
    EXPECT_EQ(h.panel.ActivePopup(), nullptr);

    // Choosing the current entry again still edits and notifies.
    h.panel.log.clear();
    h.Play({Step(S::MoveTo, 20, 15), Step(S::Press), Step(S::Release), Step(S::MoveTo, third.left + 20, third.top + 3), Step(S::Press),
            Step(S::Release), Step(S::Wait, 30)});
    EXPECT_EQ(h.panel.log, (std::vector<std::string>{"edit Mode Film", "command 0"}));

    h.panel.log.clear();
    h.Play({Step(S::MoveTo, 20, 15), Step(S::Press), Step(S::Release), Step(S::MoveTo, 190, 110), Step(S::Press), Step(S::Release),
            Step(S::Wait, 30)});
    EXPECT_EQ(h.panel.ActivePopup(), nullptr);
    EXPECT_TRUE(h.panel.log.empty());
    EXPECT_EQ(h.panel.StepAt(ControlPanel::kMode), 2);
}

TEST_F(MenuTest, TheChosenItemFlashesOnTheTimerAndEveryStepIsShown) {
    PopupTextMenu* popup = AddPopup({10, 10, 80, 26});
    MenuControl* menu = popup->Menu();
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 20, 15), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    ASSERT_EQ(h.panel.ActivePopup(), menu);
    const Rect third = menu->ItemRect(2).Offset(menu->GetRect().left, menu->GetRect().top);
    const uint32_t before = h.window.Milliseconds();
    h.Play({Step(S::MoveTo, third.left + 20, third.top + 3), Step(S::Press), Step(S::Release)});
    // The release returns at once (no sleep in the handler) with the choice made and drawn selected.
    EXPECT_EQ(h.window.Milliseconds(), before);
    EXPECT_EQ(h.panel.StepAt(ControlPanel::kMode), 2);
    EXPECT_EQ(h.Pixel(third.right - 2, third.top + 1), ColorGold);
    const int presents = h.window.Presents();
    // Ticks come at most every 25 ms: the first after the flash's 50 ms is at 80 ms.
    h.Play({Step(S::Wait, 90)});
    EXPECT_EQ(h.panel.ActivePopup(), menu);
    EXPECT_EQ(h.Pixel(third.right - 2, third.top + 1), ColorBlack);  // the hovered look, shown
    EXPECT_GT(h.window.Presents(), presents);
    h.Play({Step(S::Wait, 100)});
    EXPECT_EQ(h.panel.ActivePopup(), nullptr);
    EXPECT_EQ(h.panel.log, (std::vector<std::string>{"edit Mode Film", "command 0"}));
}

TEST_F(MenuTest, DisabledAndFocusedFrames) {
    PopupTextMenu* popup = AddPopup({10, 10, 80, 26});
    popup->SetEnabled(false);
    h.Play({Step(S::Wait, 30)});
    // Grey 128 at half opacity over the panel's grey 46: 46 + (82 × 128 >> 8) = 87.
    EXPECT_EQ(h.Pixel(10, 18), 0xFF575757u);
    popup->SetEnabled(true);
    h.panel.SetFocusControl(popup, true);
    h.Play({Step(S::Wait, 60)});
    EXPECT_EQ(h.Pixel(10, 18), ColorWhite);
    EXPECT_EQ(h.Pixel(11, 18), ColorWhite);
}

// Run under AddressSanitizer: the root must not keep the menu, its capture or its hover once the
// owner that held the menu is gone.
TEST_F(MenuTest, OwnerDestroyedWhileItsMenuIsOpenLeavesNothingBehind) {
    PopupTextMenu* popup = AddPopup({10, 10, 80, 26});
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 20, 15), Step(S::Press), Step(S::MoveTo, 40, 40), Step(S::Wait, 30)});
    ASSERT_EQ(h.panel.ActivePopup(), popup->Menu());
    h.panel.DeleteChild(popup);
    EXPECT_EQ(h.panel.ActivePopup(), nullptr);
    EXPECT_EQ(h.panel.CapturedPane(), nullptr);
    h.Play({Step(S::MoveTo, 50, 50), Step(S::Release), Step(S::MoveTo, 60, 40), Step(S::Press), Step(S::Release), Step(S::Wait, 60)});

    const char* const items[] = {"Square", "Wide"};
    const double values[] = {1.0, 1.5};
    auto* numeric = new NumericPopup(&h.panel, {100, 10, 160, 26}, 0, 2, items, values, nullptr, nullptr);
    numeric->BindParameter(h.panel.At(ControlPanel::kGain));
    h.panel.AddChild(numeric, true);
    h.Play({Step(S::MoveTo, 110, 15), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    ASSERT_EQ(h.panel.ActivePopup(), numeric->Menu());
    EXPECT_EQ(numeric->Menu()->SelectedIndex(), 0);  // exactly 1.0
    h.panel.DeleteChild(numeric);
    EXPECT_EQ(h.panel.ActivePopup(), nullptr);
    h.Play({Step(S::MoveTo, 120, 40), Step(S::Press), Step(S::Release), Step(S::Wait, 60)});

    // The root going first, with a menu open, takes its owner along and leaves nothing behind either.
    auto root = std::make_unique<ControlPanel>(200, 120);
    auto* last = new PopupTextMenu(root.get(), {10, 10, 80, 26}, nullptr, nullptr);
    root->AddChild(last, true);
    root->OpenPopup(last->Menu());
    ASSERT_EQ(root->ActivePopup(), last->Menu());
    root.reset();
}

}  // namespace
