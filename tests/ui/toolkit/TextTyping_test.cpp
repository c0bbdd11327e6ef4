// Typed text through the window's input, the text fields and the drawing: one UTF-8 model throughout.
#include "support/ControlPanel.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/TextEditor.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;
namespace VK = Platform::VirtualKey;

namespace {

// One typing scenario: the starting text, the steps run once the caret is at its end, and the
// bytes the field must hold afterwards.
struct TypingCase {
    const char* name;
    std::string start;  // the field's text; editing begins with the caret at its end
    std::vector<S> steps;
    std::string stored;
};

// The window's pixels of a band of rows.
std::vector<uint32_t> Rows(const ControlHarness& h, int top, int bottom) {
    // Copies the rows from top up to bottom − 1, each h.width pixels, out of the window's frame.
    return {h.window.Frame().begin() + top * h.width, h.window.Frame().begin() + bottom * h.width};
}

TEST(TextTyping, CharactersOfEveryLengthAreTypedMovedOverAndDeletedWhole) {
    const S left = Step(S::Key, VK::Left), right = Step(S::Key, VK::Right), back = Step(S::Key, VK::Back),
            del = Step(S::Key, VK::Delete);
    const TypingCase cases[] = {
        {"typed into an empty field", "", {TypeText("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80")}, "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"backspace takes the whole emoji", "a\xF0\x9F\x98\x80", {back}, "a"},
        {"backspace after a left step takes the euro", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z", {left, left, back},
         "a\xC3\xA4\xF0\x9F\x98\x80z"},
        {"delete takes the character after the caret", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z", {left, left, left, del},
         "a\xC3\xA4\xF0\x9F\x98\x80z"},
        {"typing between two-byte letters", "Gr\xC3\x9F" "e", {left, left, TypeText("\xC3\xB6")}, "Gr\xC3\xB6\xC3\x9F" "e"},
        {"left then right comes back to the same place", "\xE2\x82\xAC\xE2\x82\xAC", {left, left, right, TypeText("x")},
         "\xE2\x82\xAC" "x\xE2\x82\xAC"},
        {"a German look name round-trips", "\xC3\x9C" "bergang Gr\xC3\xBC" "n", {TypeText("\xC3\xA4"), back},
         "\xC3\x9C" "bergang Gr\xC3\xBC" "n"},
    };
    // Each case gets a fresh harness with two equal editors. One is typed into and the other is
    // given the expected bytes directly, so the two drawings can be compared.
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ControlHarness h(240, 60);
        auto* typed = new TextEditor(&h.panel, {10, 5, 230, 25}, nullptr, false, 0);
        auto* expected = new TextEditor(&h.panel, {10, 35, 230, 55}, nullptr, false, 0);
        h.panel.AddChild(typed, true);
        h.panel.AddChild(expected, true);
        typed->SetTitle(c.start.c_str());
        expected->SetTitle(c.stored.c_str());
        h.Play({Step(S::Wait, 30)});
        h.panel.SetFocusControl(typed, true);
        std::vector<S> steps{right};  // the whole text is selected on focus: to its end
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        h.Play(steps);
        EXPECT_EQ(typed->Entry().text, c.stored);
        // Clearing focus ends editing before the title is read and the field is redrawn.
        h.panel.ClearFocusControl(false);
        h.Play({Step(S::Wait, 30)});
        std::string title;
        typed->GetTitle(title);
        EXPECT_EQ(title, c.stored);
        // The field draws what it stores: the same pixels as a field given those bytes.
        EXPECT_EQ(Rows(h, 5, 25), Rows(h, 35, 55));
    }
}

// Tests that the numeric scrubber's entry keeps only characters a value can use.
TEST(TextTyping, TheScrubbersEntryKeepsValueCharactersAndValidBytes) {
    ControlHarness h(200, 60);
    auto* s = new NumericScrubber(&h.panel, {10, 10, 90, 26}, 0, nullptr, nullptr);
    s->BindParameter(h.panel.At(ControlPanel::kGain));
    s->SyncFromParameters();
    h.panel.AddChild(s, true);
    h.Play({Step(S::Wait, 30)});
    h.panel.SetFocusControl(s, true);
    // The multi-byte characters typed among the sign, digits and point are dropped whole, leaving
    // no stray bytes, so the entry holds "-2.5" and Return stores it.
    h.Play({TypeText("\xC3\xA4-\xE2\x82\xAC" "2\xF0\x9F\x98\x80.5")});
    EXPECT_EQ(s->Entry().text, "-2.5");
    h.Play({Step(S::Key, VK::Return), Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(h.panel.Gain(), -2.5);
}

}  // namespace
