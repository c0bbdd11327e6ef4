/*
 * Tests for NumericScrubber and NumericPopup, driven through ControlHarness with scripted mouse,
 * key and wait steps, checking scrubbing, Ctrl-click reset, typed entry and the value's layout.
 * The fixture's Add puts an 80 × 16 scrubber at (10, 10), binds it to the panel's Gain parameter
 * and syncs it before adding it. Keys clears focus and refocuses so every run starts from the
 * value's text with everything selected, then sends key codes straight to the control. Popup tests
 * bind a NumericPopup to the same parameter and follow its menu through the panel's active popup.
 */
#include "ui/toolkit/NumericScrubber.h"

#include "support/ControlPanel.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/MenuControl.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;
namespace VK = Platform::VirtualKey;

namespace {

class ScrubberTest : public ::testing::Test {
protected:
    ScrubberTest() : h(200, 120) {}
    // The offset is handed to the scrubber; DecimalPointSitsAtTheOffsetWhateverTheDigits shows 40
    // putting the decimal point 40 pixels in, and 0 centring value and unit.
    NumericScrubber* Add(int offset = 0) {
        auto* s = new NumericScrubber(&h.panel, {10, 10, 90, 26}, offset, nullptr, nullptr);
        s->BindParameter(h.panel.At(ControlPanel::kGain));
        s->SyncFromParameters();
        h.panel.AddChild(s, true);
        return s;
    }
    // Focus with everything selected, then the keys straight to the control; the entry text after.
    std::string Keys(NumericScrubber* s, const std::vector<int>& keys) {
        // Clearing first makes the next SetFocusControl a fresh focus, so earlier typing is
        // dropped and the entry goes back to the value's text.
        h.panel.ClearFocusControl(false);
        h.panel.SetFocusControl(s, true);
        WindowContext context(&h.window);
        for (int k : keys) s->KeyDown(&context, k, {});
        return s->Entry().text;
    }
    ControlHarness h;
};

TEST_F(ScrubberTest, ScrubbingStepsByTheMotionCoarseWithShiftAndPutsTheCursorBack) {
    Add();
    // Seven pixels right of the press moves Gain from 1.0 to 1.07, so a fine step is 0.01 per
    // pixel.
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 50, 18), Step(S::Press), Step(S::MoveTo, 57, 18), Step(S::Wait, 30)});
    EXPECT_NEAR(h.panel.Gain(), 1.07, 1e-9);
    EXPECT_FALSE(h.window.CursorShown());
    // Three pixels back with Shift held: 1.07 − 3 × 0.1 = 0.77, a coarse step of 0.1 per pixel.
    h.Play({Step(S::KeyPress, VK::Shift), Step(S::MoveTo, 54, 18), Step(S::KeyRelease, VK::Shift)});
    EXPECT_NEAR(h.panel.Gain(), 0.77, 1e-9);
    h.Play({Step(S::Release), Step(S::Wait, 30)});
    EXPECT_TRUE(h.window.CursorShown());
    int x = 0, y = 0;
    h.window.CursorPosition(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 18);
    EXPECT_EQ(h.panel.FocusControl(), nullptr);
}

TEST_F(ScrubberTest, CtrlClickResetsAndTheCursorTellsScrubFromReset) {
    NumericScrubber* s = Add();
    h.panel.SetValueByName("Gain", 5);
    // Control held through the click resets Gain from 5 back to 1.0.
    h.Play({Step(S::Wait, 60), Step(S::KeyPress, VK::Control), Step(S::MoveTo, 50, 18), Step(S::Press), Step(S::Release),
            Step(S::KeyRelease, VK::Control), Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(h.panel.Gain(), 1.0);
    WindowContext context(&h.window);
    ModifierKeys keys;
    // The hover result differs between a plain hover and one with Control held, and a point
    // outside the control gives 0.
    EXPECT_EQ(s->MouseHover(&context, 5, 5, keys), 1000);
    keys.control = 1;
    EXPECT_EQ(s->MouseHover(&context, 5, 5, keys), 0);
    EXPECT_EQ(s->MouseHover(&context, 500, 5, {}), 0);
}

TEST_F(ScrubberTest, ClickDoesNotEditHoldAndDoubleClickDoAndEnterCommitsClamped) {
    NumericScrubber* s = Add();
    // A quick click leaves focus alone; holding for 800 ms gives focus with the whole entry
    // selected.
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 50, 18), Step(S::Press), Step(S::Release), Step(S::Wait, 800)});
    EXPECT_EQ(h.panel.FocusControl(), nullptr);
    h.Play({Step(S::Press), Step(S::Wait, 800), Step(S::Release), Step(S::Wait, 30)});
    ASSERT_EQ(h.panel.FocusControl(), s);
    EXPECT_EQ(s->Entry().length, s->Entry().Size());
    h.Play({Step(S::Key, VK::Escape), Step(S::Wait, 30)});
    EXPECT_EQ(h.panel.FocusControl(), nullptr);

    // Typed 12.5 is committed as 10.0, the top of Gain's range, and redrawn with sign and two
    // decimals; Escape below drops the typed 3.
    h.Play({Step(S::DoubleClick), Step(S::Release), TypeText("12.5"), Step(S::Key, VK::Return), Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(h.panel.Gain(), 10.0);
    EXPECT_EQ(s->Entry().text, "+10.00");
    h.Play({Step(S::DoubleClick), Step(S::Release), TypeText("3"), Step(S::Key, VK::Escape), Step(S::Wait, 30)});
    EXPECT_EQ(s->Entry().text, "+10.00");
}

TEST_F(ScrubberTest, TypedEntryRefusesWhatWouldBreakTheNumber) {
    NumericScrubber* s = Add();
    struct Case {
        std::vector<int> keys;
        const char* text;
    };
    // 28 and 29 move the caret left and right, 8 is Backspace and 127 Delete; in the Delete case
    // the caret goes from after 3 to between 1 and 2, and Delete removes the 2.
    const Case cases[] = {
        {{'1', '2'}, "12"},
        {{'1', '-'}, "1"},                                   // '-' only at the start
        {{'-', '1', 28, 28, '-'}, "-1"},                     // and only once
        {{'1', '.', '5', '.'}, "1.5"},                       // one point
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9', '.'}, "12345678"},  // a ninth digit is swallowed
        {{'1', '2', '3', 28, 28, 127}, "13"},                // Delete takes the character after the caret
        {{'1', '2', '3', 28, 8}, "13"},                      // Backspace the one before
        {{'1', '2', 28, 28, 8}, "12"},                       // nothing before the caret
        {{'x'}, "+1.00"},                                    // not a number character: the selection stays
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(s, c.keys), c.text) << c.text;
    // A refused '-' still deletes the selection it would have replaced: "-2.50" with "2.5" selected
    // by a Shift-press after the caret was put behind the sign.
    h.panel.SetValueByName("Gain", -2.5);
    s->SyncFromParameters();
    Keys(s, {28, 29});
    WindowContext context(&h.window);
    ModifierKeys shift;
    shift.shift = 1;
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    // The test takes the left edge of the final '0' in "-2.50" to be 2 pixels in from the
    // control's 80-pixel right edge; the Shift-press there extends the selection from behind the
    // sign.
    const int x = 80 - 2 - labeler.Advance('0');
    // BeginPress takes window coordinates and MouseDown the control's own, hence 10 + x against x
    // and 18 against 8.
    s->BeginPress(&context, 10 + x, 18, shift, false, 0);
    s->MouseDown(&context, x, 8);
    s->EndPress();
    EXPECT_EQ(s->Entry().length, 3);
    EXPECT_FALSE(s->KeyDown(&context, '-', {}));
    EXPECT_EQ(s->Entry().text, "-0");
}

TEST_F(ScrubberTest, ArrowsStepTheValueAndReplaceTheTypedText) {
    NumericScrubber* s = Add();
    // Up (30) discards the typed 7 and steps the stored 1.0 by 0.01; the downs then step that 1.01
    // twice to 0.99.
    EXPECT_EQ(Keys(s, {'7', 30}), "+1.01");
    EXPECT_EQ(Keys(s, {31, 31}), "+0.99");  // typing selected everything first
    h.panel.ClearFocusControl(false);
    h.panel.SetFocusControl(s, true);
    WindowContext context(&h.window);
    ModifierKeys ctrl;
    ctrl.command = 1;
    // With command held the step is 0.1: 0.99 + 0.1 = 1.09.
    s->KeyDown(&context, 30, ctrl);
    EXPECT_EQ(s->Entry().text, "+1.09");
    EXPECT_FALSE(s->KeyDown(&context, 13, {}));  // Enter acts on release
}

TEST_F(ScrubberTest, DecimalPointSitsAtTheOffsetWhateverTheDigits) {
    NumericScrubber* s = Add(40);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    // With offset 40 the left edge is 40 minus the widths of sign and first digit, which puts the
    // decimal point at 40 for both "+1.00" and "-2.50".
    EXPECT_EQ(s->ValueLeft(), 40 - labeler.Advance('+') - labeler.Advance('1'));
    h.panel.SetValueByName("Gain", -2.5);
    EXPECT_EQ(s->ValueLeft(), 40 - labeler.Advance('-') - labeler.Advance('2'));
    // Centred without an offset: value, one pixel, unit.
    NumericScrubber* centred = Add(0);
    // The unit is measured in the smaller font; the extra pixel is the gap before it.
    labeler.SetFont(GetFont9_12());
    const int unit = labeler.TextWidth("dB") + 1;
    labeler.SetFont(GetFont10_13());
    EXPECT_EQ(centred->ValueLeft(), (80 - unit - labeler.TextWidth("-2.50")) >> 1);
}

TEST_F(ScrubberTest, PopupOpensAMenuMarksTheExactValueAndHandsADragToIt) {
    const char* const items[] = {"Square (1.0)", "PAL (1.07)", "Wide (1.5)"};
    const double values[] = {1.0, 1.07, 1.5};
    auto* popup = new NumericPopup(&h.panel, {10, 90, 90, 106}, 0, 3, items, values, nullptr, nullptr);
    popup->BindParameter(h.panel.At(ControlPanel::kGain));
    popup->Menu()->SetId('aspm');
    h.panel.AddChild(popup, true);
    h.panel.SetValueByName("Gain", 1.07);
    h.Play({Step(S::Wait, 60), Step(S::MoveTo, 50, 98), Step(S::Press), Step(S::Wait, 30)});
    MenuControl* menu = popup->Menu();
    ASSERT_EQ(h.panel.ActivePopup(), menu);
    EXPECT_EQ(menu->SelectedIndex(), 1);
    // The control's top is at 90, so the menu, opened above it, ends 2 pixels higher.
    EXPECT_EQ(menu->GetRect().bottom, 88);  // near the bottom: above the control
    EXPECT_TRUE(h.window.CursorShown());    // a popup never hides the cursor to scrub
    const Rect item = menu->ItemRect(2).Offset(menu->GetRect().left, menu->GetRect().top);
    h.Play({Step(S::MoveTo, item.left + 10, item.top + 2), Step(S::MoveTo, item.left + 11, item.top + 3), Step(S::Release),
            Step(S::Wait, 150)});  // the chosen item's flash, then the menu closes
    EXPECT_EQ(h.panel.ActivePopup(), nullptr);
    EXPECT_EQ(menu->SelectedIndex(), 2);
    EXPECT_EQ(h.panel.log, (std::vector<std::string>{"command aspm"}));
    // The choice reaches only the command notice; Gain keeps 1.07 because the popup does not write
    // the parameter.
    EXPECT_DOUBLE_EQ(h.panel.Gain(), 1.07);  // the receiver applies the choice

    // A value only near an item's value marks no item, so SelectedIndex is −1.
    h.panel.SetValueByName("Gain", 1.0700001);
    h.Play({Step(S::Wait, 60), Step(S::MoveTo, 50, 98), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    EXPECT_EQ(menu->SelectedIndex(), -1);
    h.Play({Step(S::MoveTo, 195, 5), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    EXPECT_EQ(h.panel.ActivePopup(), nullptr);
}

}  // namespace
