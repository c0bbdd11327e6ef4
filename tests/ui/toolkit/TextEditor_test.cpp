/*
 * Tests a text editor bound to the panel's gain. It covers how editing starts (double click, a
 * still press held long, focus set directly) and how typing, Delete, Backspace, a maximum length
 * and growth change the text. It also checks how Return, a press elsewhere, Escape and a
 * Control-click commit, restore or reset the value. In the fixture, Add creates the editor on a
 * 100×20 rect, optionally binds and syncs it so it shows the gain as "+1.00", and adds it to the
 * panel.
 */
#include "ui/toolkit/TextEditor.h"

#include "support/ControlPanel.h"
#include "ui/toolkit/Palette.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;
namespace VK = Platform::VirtualKey;

namespace {

class TextEditorTest : public ::testing::Test {
protected:
    TextEditorTest() : h(160, 60) {}
    TextEditor* Add(bool bind, bool grow = false, int maximum = 0) {
        auto* e = new TextEditor(&h.panel, {10, 10, 110, 30}, nullptr, grow, maximum);
        if (bind) {
            e->BindParameter(h.panel.At(ControlPanel::kGain));
            e->SyncFromParameters();
        }
        h.panel.AddChild(e, true);
        return e;
    }
    std::string Text(const TextEditor* e) const { return e->Entry().text; }
    ControlHarness h;
};

TEST_F(TextEditorTest, DoubleClickEditsTypingReplacesEnterCommitsEscapeRestores) {
    TextEditor* e = Add(true);
    EXPECT_EQ(Text(e), "+1.00");
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 20, 20), Step(S::DoubleClick), Step(S::Release), Step(S::Wait, 30)});
    ASSERT_EQ(h.panel.FocusControl(), e);
    // Starting to edit selects the whole text, all 5 bytes.
    EXPECT_EQ(e->Entry().length, 5);
    EXPECT_EQ(h.Pixel(12, 15), ColorNavy);  // the selection behind the first glyph
    h.Play({TypeText("3.5"), Step(S::Wait, 30)});
    EXPECT_EQ(Text(e), "3.5");
    // The typed text has replaced the selection, but the gain changes only on commit.
    EXPECT_DOUBLE_EQ(h.panel.Gain(), 1.0);
    h.Play({Step(S::Key, VK::Return), Step(S::Wait, 30)});
    EXPECT_EQ(h.panel.FocusControl(), nullptr);
    EXPECT_DOUBLE_EQ(h.panel.Gain(), 3.5);
    // Return commits, drops focus and redraws the text from the stored value.
    EXPECT_EQ(Text(e), "+3.50");  // shown as the parameter formats it

    h.Play({Step(S::DoubleClick), Step(S::Release), TypeText("7"), Step(S::Key, VK::Escape), Step(S::Wait, 30)});
    EXPECT_EQ(h.panel.FocusControl(), nullptr);
    // Escape leaves editing with the text and value from before the typed 7.
    EXPECT_EQ(Text(e), "+3.50");
    EXPECT_DOUBLE_EQ(h.panel.Gain(), 3.5);

    // A press elsewhere commits too.
    h.Play({Step(S::DoubleClick), Step(S::Release), TypeText("-2"), Step(S::MoveTo, 150, 50), Step(S::Press), Step(S::Release),
            Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(h.panel.Gain(), -2.0);
}

TEST_F(TextEditorTest, DeleteRemovesTheCharacterAfterTheCaretBackspaceTheOneBefore) {
    TextEditor* e = Add(false);
    e->SetTitle("abcd");
    // Focus selects the whole text, which the first Left then collapses.
    h.panel.SetFocusControl(e, true);
    h.Play({Step(S::Wait, 30), Step(S::Key, VK::Left), Step(S::Key, VK::Right), Step(S::Key, VK::Delete)});
    EXPECT_EQ(Text(e), "acd");  // Left collapsed the selection to 0, Right moved to 1
    h.Play({Step(S::Key, VK::Back)});
    EXPECT_EQ(Text(e), "cd");
    h.Play({Step(S::Key, VK::Back)});
    EXPECT_EQ(Text(e), "cd");  // nothing before the caret
}

TEST_F(TextEditorTest, MaximumLengthRefusesTypingUnlessItReplacesASelection) {
    TextEditor* e = Add(false, false, 5);
    e->SetTitle("abcde");
    h.panel.SetFocusControl(e, true);
    h.Play({Step(S::Wait, 30), Step(S::Key, VK::Right), TypeText("x")});
    // Right collapses the selection to the end; with 5 of 5 bytes used, the typed x is refused.
    EXPECT_EQ(Text(e), "abcde");
    h.panel.ClearFocusControl(false);
    h.panel.SetFocusControl(e, true);
    h.Play({TypeText("xy")});
    // Focusing again selects everything, so the typing replaces those five bytes and never reaches
    // the limit.
    EXPECT_EQ(Text(e), "xy");
}

TEST_F(TextEditorTest, GrowsAsTextIsTypedAndNeverShrinksWhileEditing) {
    TextEditor* e = Add(false, true, 0);
    e->SetTitle("a");
    h.panel.SetFocusControl(e, true);
    h.Play({Step(S::Wait, 30), Step(S::Key, VK::Right), TypeText(std::string(30, 'W'))});
    const int wide = e->GetRect().Width();
    // Thirty wide letters push the width past the starting 100.
    EXPECT_GT(wide, 100);
    h.Play({Step(S::Key, VK::Back), Step(S::Key, VK::Back)});
    // Two backspaces shorten the text, but the width keeps its widest value.
    EXPECT_EQ(e->GetRect().Width(), wide);
}

TEST_F(TextEditorTest, PressHeldStillStartsEditingAMovedOneDoesNot) {
    TextEditor* e = Add(true);
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 20, 20), Step(S::Press), Step(S::MoveTo, 22, 20), Step(S::Wait, 800), Step(S::Release),
            Step(S::Wait, 30)});
    // The 2-pixel move after the press cancels the hold, so no editing begins even after 800 ms.
    EXPECT_EQ(h.panel.FocusControl(), nullptr);
    h.Play({Step(S::Press), Step(S::Release), Step(S::Wait, 800)});
    EXPECT_EQ(h.panel.FocusControl(), nullptr);  // a click is not a hold
    h.Play({Step(S::Press), Step(S::Wait, 800), Step(S::Release), Step(S::Wait, 30)});
    // A press held still for 800 ms starts editing with the whole text selected.
    EXPECT_EQ(h.panel.FocusControl(), e);
    EXPECT_EQ(e->Entry().length, 5);
}

TEST_F(TextEditorTest, CtrlClickResetsTheParameter) {
    TextEditor* e = Add(true);
    h.panel.SetValueByName("Gain", 4);
    h.Play({Step(S::Wait, 60), Step(S::KeyPress, VK::Control), Step(S::MoveTo, 20, 20), Step(S::Press), Step(S::Release),
            Step(S::KeyRelease, VK::Control), Step(S::Wait, 30)});
    // The Control-click sets the gain back to its default of 1.0 and refreshes the text without
    // focusing the editor.
    EXPECT_DOUBLE_EQ(h.panel.Gain(), 1.0);
    EXPECT_EQ(Text(e), "+1.00");
    EXPECT_EQ(h.panel.FocusControl(), nullptr);
}

}  // namespace
