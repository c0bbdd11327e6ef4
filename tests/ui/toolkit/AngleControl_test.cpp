/*
 * Tests AngleControl bound to a DoubleParameter on a harness panel. A press turns the pointer's
 * direction from the dial's centre into a turn in [0, 1) and degrees in (-180, 180]. A press whose
 * turn matches the current one to a thousandth begins no edit. A relative drag hides the cursor
 * while it moves the needle's end, and a press with Control held restores the default. Values
 * outside one turn wrap when synced.
 */
#include "ui/toolkit/AngleControl.h"

#include "app/model/DoubleParameter.h"
#include "support/PaneHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

class DialPanel : public TopControlPane {
public:
    DialPanel(int width, int height) : TopControlPane({0, 0, width, height}) { DeclareParameters(); }
    void DeclareParameters() override {
        Add(new DoubleParameter(this, "Angle", "deg", -180, 180, 45, 2, 0, 0, 0));
        Add(new DoubleParameter(this, "Wide", "deg", -360, 360, 0, 2, 0, 0, 0));
    }
    // Counting edit starts lets each test tell whether a press wrote a value at all.
    void EditBegins(Parameter* p) override {
        ++edits;
        TopControlPane::EditBegins(p);
    }
    double Angle() const { return ValueAsDouble(0); }
    int edits = 0;
};

// A 60 x 60 dial at (20, 20): centre (50, 50) in the window, radius 28.
class AngleControlTest : public ::testing::Test {
protected:
    AngleControlTest() : h(120, 120) {
        dial = new AngleControl(&h.panel, {20, 20, 80, 80});
        dial->BindParameter(h.panel.At(0));
        dial->SyncFromParameters();
        h.panel.AddChild(dial, true);
    }
    void PressAt(int x, int y) { h.Play({Step(S::Wait, 30), Step(S::MoveTo, x, y), Step(S::Press), Step(S::Release), Step(S::Wait, 30)}); }

    PaneHarness<DialPanel> h;
    AngleControl* dial;
};

TEST_F(AngleControlTest, PointingWritesDegreesInMinus180To180) {
    struct Case {
        int x, y;
        double degrees;
    };
    // Up, down, left (180, never -180), right, and a diagonal.
    const Case cases[] = {{50, 25, 90}, {50, 75, -90}, {25, 50, 180}, {75, 50, 0}, {70, 30, 45}};
    for (const Case& c : cases) {
        // 10 degrees matches no case, so every press changes the turn and must write.
        h.panel.SetValueByName("Angle", 10);
        h.Play({Step(S::Wait, 60)});
        PressAt(c.x, c.y);
        EXPECT_NEAR(h.panel.Angle(), c.degrees, 1e-9) << c.x << "," << c.y;
        // Turns lie in [0, 1): negative degrees gain a whole turn, e.g. -90 becomes 0.75.
        const double turn = c.degrees < 0 ? c.degrees / 360 + 1 : c.degrees / 360;
        EXPECT_NEAR(dial->Turn(), turn, 1e-9);
    }
    // The press on the centre means turn 0 and writes 0.
    PressAt(50, 50);
    EXPECT_DOUBLE_EQ(h.panel.Angle(), 0);
}

TEST_F(AngleControlTest, TurnsEqualToAThousandthWriteNothing) {
    // 90.1 degrees is turn 0.25028: the same thousandth as straight up.
    h.panel.SetValueByName("Angle", 90.1);
    h.Play({Step(S::Wait, 60)});
    const int before = h.panel.edits;
    // (50, 25) is straight up from the centre, turn 0.25, which is 90 degrees.
    PressAt(50, 25);
    EXPECT_EQ(h.panel.edits, before);
    EXPECT_DOUBLE_EQ(h.panel.Angle(), 90.1);
    // 90.5 degrees is turn 0.25139, one thousandth further: the press writes 90.
    h.panel.SetValueByName("Angle", 90.5);
    h.Play({Step(S::Wait, 60)});
    PressAt(50, 25);
    EXPECT_EQ(h.panel.edits, before + 1);
    EXPECT_DOUBLE_EQ(h.panel.Angle(), 90);
    // At 0 already, a press on the centre writes nothing.
    h.panel.SetValueByName("Angle", 0);
    h.Play({Step(S::Wait, 60)});
    PressAt(50, 50);
    EXPECT_EQ(h.panel.edits, before + 1);
}

TEST_F(AngleControlTest, NegativeAndWideValuesWrapIntoOneTurn) {
    struct Case {
        double degrees, turn;
    };
    // -90 and 270 both give 0.75, and 180 and -180 both give 0.5, so wrapping is by whole turns;
    // 359.9 / 360 is 0.999722.
    const Case cases[] = {{-90, 0.75}, {270, 0.75}, {180, 0.5}, {-180, 0.5}, {0, 0}, {359.9, 0.99972}};
    // Never added to the panel, so the test owns it and deletes it itself.
    auto* wide = new AngleControl(&h.panel, {0, 0, 20, 20});
    wide->BindParameter(h.panel.At(1));
    for (const Case& c : cases) {
        h.panel.SetValueByName("Wide", c.degrees);
        wide->SyncFromParameters();
        EXPECT_NEAR(wide->Turn(), c.turn, 1e-5) << c.degrees;
    }
    delete wide;
    // Without a DoubleParameter nothing syncs and a press changes nothing.
    AngleControl unbound(nullptr, {0, 0, 60, 60});
    EXPECT_FALSE(unbound.SyncFromParameters());
}

TEST_F(AngleControlTest, RelativeDragMovesTheNeedleEndByTheStepAndPutsThePointerOnTheNeedle) {
    EXPECT_DOUBLE_EQ(dial->DragStep(), 0.0075);
    h.panel.SetValueByName("Angle", 0);
    h.Play({Step(S::Wait, 60), Step(S::MoveTo, 60, 50), Step(S::Press)});
    // Pressing on the needle keeps turn 0; moving up 10 pixels lifts its end by 10 x 0.0075 radius.
    h.Play({Step(S::MoveTo, 60, 40), Step(S::Wait, 30)});
    // The cursor stays hidden for the whole relative drag.
    EXPECT_FALSE(h.window.CursorShown());
    // The needle's end starts at (1, 0) in radius units and rises by 0.075, so the angle is
    // atan2(0.075, 1), about 4.29 degrees.
    const double expected = std::atan2(0.075, 1.0) / (2 * M_PI) * 360;
    EXPECT_NEAR(h.panel.Angle(), expected, 1e-9);
    h.Play({Step(S::Release), Step(S::Wait, 30)});
    EXPECT_TRUE(h.window.CursorShown());
    const double a = dial->Turn() * 2 * M_PI;
    // After release the pointer sits at 0.9 radius along the needle from the dial's centre 30.5
    // pixels in; y is subtracted because window y grows downward, and int truncates.
    EXPECT_EQ(h.Cursor(), (Point{20 + int(30.5 + 0.9 * 28 * std::cos(a)), 20 + int(30.5 - 0.9 * 28 * std::sin(a))}));
    EXPECT_EQ(dial->DragMode(), ControlPane::kNoDrag);
}

TEST_F(AngleControlTest, CtrlClickResetsToTheDefault) {
    h.panel.SetValueByName("Angle", -120);
    // With Control held, the press resets to the default of 45 degrees, turn 0.125, and the later
    // move to (30, 60) changes nothing.
    h.Play({Step(S::Wait, 60), Step(S::KeyPress, Platform::VirtualKey::Control), Step(S::MoveTo, 50, 25), Step(S::Press),
            Step(S::MoveTo, 30, 60), Step(S::Release), Step(S::KeyRelease, Platform::VirtualKey::Control), Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(h.panel.Angle(), 45);
    EXPECT_NEAR(dial->Turn(), 0.125, 1e-12);
}

}  // namespace
