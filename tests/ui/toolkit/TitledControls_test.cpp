/*
 * Tests the factories that join a caption and a control into one composite pane, binding the
 * control to a named parameter of an owner. It checks where each factory places the two children,
 * when the control is left unbound, and how a titled checkbox toggles and draws. In every
 * composite, child 0 is the control, with a nonzero id, and child 1 is the caption, with id 0.
 */
#include "ui/toolkit/TitledControls.h"

#include "support/ControlPanel.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/PopupTextMenu.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

TEST(TitledControls, LayoutOfCaptionAndControl) {
    ControlPanel panel(400, 200);
    struct Case {
        ControlPane* composite;
        Rect captionArea;  // the caption is fitted to its text inside this, against the aligned edge
        int alignment;
        Rect control;
    };
    // Rects are relative to the composite. The scrubber, toggle and popup put the control at the
    // right with a right-aligned caption (alignment 2) to its left, while the checkbox puts its
    // box at the left with a left-aligned caption after it.
    const Case cases[] = {
        {MakeTitledScrubber(&panel, {0, 0, 150, 20}, 50, 0, "Zoom:", 'zoom', &panel, "Gain", nullptr, nullptr, nullptr), {0, 0, 98, 20}, 2,
         {100, 0, 150, 20}},
        {MakeTitledToggle(&panel, {0, 30, 100, 50}, 38, "Help:", 'help', &panel, "Flag", nullptr), {0, 0, 60, 20}, 2, {67, 1, 95, 19}},
        {MakeTitledPopup(&panel, {0, 60, 250, 80}, 100, "Method:", 'meth', &panel, "Mode", nullptr, nullptr), {0, 0, 148, 20}, 2,
         {152, 0, 250, 20}},
        {MakeTitledCheckbox(&panel, {0, 90, 120, 107}, 12, "Graphs", 'grph', &panel, "Flag", nullptr), {17, 0, 120, 17}, 0,
         {0, 2, 12, 14}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.composite->ChildCount(), 2);
        ControlPane* control = c.composite->ChildAt(0);
        EXPECT_EQ(control->GetRect(), c.control);
        EXPECT_NE(control->Id(), 0u);
        EXPECT_NE(control->BoundParameter(0), nullptr);
        const Rect caption = c.composite->ChildAt(1)->GetRect();
        EXPECT_EQ(c.composite->ChildAt(1)->Id(), 0u);
        // A right-aligned caption ends at its area's right edge and a left-aligned one starts at
        // its area's left edge; the other edge follows the text width.
        if (c.alignment == 2) {
            EXPECT_EQ(caption.right, c.captionArea.right);
        } else {
            EXPECT_EQ(caption.left, c.captionArea.left);
        }
        EXPECT_TRUE(panel.HasChild(c.composite));
        // Each composite is taken out of the panel and deleted before the next case.
        panel.RemoveChild(c.composite);
        delete c.composite;
    }
    ControlPane* scrubber = MakeTitledScrubber(&panel, {0, 0, 150, 20}, 50, 0, "Zoom:", 'zoom', &panel, "Gain", nullptr, nullptr, nullptr);
    EXPECT_NE(dynamic_cast<TitledScrubber*>(scrubber), nullptr);
    // The scrubber's entry already shows the gain, formatted as "+1.00".
    EXPECT_EQ(dynamic_cast<NumericScrubber*>(scrubber->ChildAt(0))->Entry().text, "+1.00");
}

TEST(TitledControls, MissingOwnerNameOrParameterLeavesTheControlUnbound) {
    ControlPanel panel(400, 200);
    ControlPane* a = MakeTitledPopup(&panel, {0, 0, 250, 20}, 100, "A", 'a   ', nullptr, "Mode", nullptr, nullptr);
    ControlPane* b = MakeTitledPopup(&panel, {0, 0, 250, 20}, 100, "B", 'b   ', &panel, nullptr, nullptr, nullptr);
    ControlPane* c = MakeTitledPopup(&panel, {0, 0, 250, 20}, 100, "C", 'c   ', &panel, "Nothing", nullptr, nullptr);
    // A missing owner, a missing parameter name or a name the owner lacks each leave the popup
    // unbound with an empty caption.
    for (ControlPane* p : {a, b, c}) {
        EXPECT_EQ(p->ChildAt(0)->BoundParameter(0), nullptr);
        EXPECT_EQ(dynamic_cast<PopupTextMenu*>(p->ChildAt(0))->Caption(), "");
    }
}

TEST(TitledControls, CheckboxTogglesItsParameterAndDrawsDimmedWhenDisabled) {
    ControlHarness h(160, 60);
    ControlPane* box = MakeTitledCheckbox(&h.panel, {10, 10, 120, 27}, 12, "Graphs", 'grph', &h.panel, "Flag", nullptr);
    // The box's local rect offset by the composite's 10,10 covers window x 10–22 and y 12–24, so
    // the click at 15,18 hits it and sets the flag step to 1.
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 15, 18), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    EXPECT_EQ(h.panel.StepAt(ControlPanel::kFlag), 1);
    EXPECT_EQ(h.Pixel(16, 18), 0xFFFFD700u);  // gold inside
    EXPECT_EQ(h.Pixel(10, 18), 0xFFCCCCCCu);  // the frame
    box->ChildAt(0)->SetEnabled(false);
    box->ChildAt(0)->SetNeedsUpdate(true);
    h.Play({Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    // The disabled box ignores the click, and the update flag set before makes it redraw dimmed.
    EXPECT_EQ(h.panel.StepAt(ControlPanel::kFlag), 1);
    // Gold at opacity 180 over the panel's grey.
    const uint32_t p = h.Pixel(16, 18);
    // Each channel blends as grey + (gold − grey) × 180/256: red 46 + 209×180/256 = 192, green 46
    // + 118 = 164 and blue 46 − 32 = 14, with 1 allowed for rounding.
    EXPECT_NEAR(int(p >> 16 & 255), 46 + (255 - 46) * 180 / 256, 1);
    EXPECT_NEAR(int(p >> 8 & 255), 46 + (215 - 46) * 180 / 256, 1);
    EXPECT_NEAR(int(p & 255), 46 - 46 * 180 / 256, 1);
}

}  // namespace
