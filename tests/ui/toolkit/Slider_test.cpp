/*
 * Tests a slider control's geometry and its mouse handling against the test control panel's gain
 * parameter. The geometry test builds parentless sliders straight from rects. In the fixture, Add
 * creates each slider in a 160×60 harness, optionally binds it to the gain, syncs its position
 * from the parameter and adds it to the panel, where scripted steps then drive presses, moves and
 * waits. Expected positions follow from the track ends and the per-pixel fine step that the first
 * test pins down.
 */
#include "ui/toolkit/Slider.h"

#include "support/ControlPanel.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

TEST(SliderGeometry, OrientationThumbTrackAndFineStepFollowTheRect) {
    struct Case {
        Rect rect;
        bool horizontal;
        int thumb;
        Point start, end;
        double fine;
    };
    // In each case the expected fine step is the slider's long side over 50000, e.g. 100/50000 =
    // 0.002. A rect wider than high is horizontal, and the square 30×30 one is vertical. A
    // vertical track starts at the bottom (191) and ends at the top (8). In the two cases with a
    // side near 30, the start lies past the end.
    const Case cases[] = {
        {{0, 0, 100, 8}, true, 10, {8, 4}, {91, 4}, 0.002},
        {{0, 0, 31, 30}, true, 28, {17, 15}, {13, 15}, 31 / 50000.0},
        {{0, 0, 30, 30}, false, 28, {15, 12}, {15, 17}, 30 / 50000.0},
        {{0, 0, 12, 200}, false, 10, {6, 191}, {6, 8}, 0.004},
    };
    for (const Case& c : cases) {
        Slider s(nullptr, c.rect);
        EXPECT_EQ(s.IsHorizontal(), c.horizontal);
        EXPECT_EQ(s.ThumbSize(), c.thumb);
        EXPECT_EQ(s.TrackStart(), c.start);
        EXPECT_EQ(s.TrackEnd(), c.end);
        EXPECT_DOUBLE_EQ(s.FineStep(), c.fine);
    }
    // Halves of the track round away from zero; positions beyond the track are clamped.
    Slider s(nullptr, {0, 0, 100, 8});
    Point p;
    s.ThumbPoint(0.5, p);
    EXPECT_EQ(p, (Point{50, 4}));  // 8 + R(41.5)
    // 2.0 lies beyond the track, so the thumb stays at the track end, x 91.
    s.ThumbPoint(2.0, p);
    EXPECT_EQ(p, (Point{91, 4}));
    Rect r;
    s.ThumbRect({50, 4}, r);
    // The thumb rect is ThumbSize (10) wide, centred on the point, and one pixel in from the
    // 8-high rect at top and bottom.
    EXPECT_EQ(r, (Rect{45, 1, 55, 7}));
}

class SliderTest : public ::testing::Test {
protected:
    SliderTest() : h(160, 60) {}
    // Binding comes before the sync, so the slider's first position is read from the gain; with
    // bind false there is no parameter to read.
    Slider* Add(const Rect& rect, bool bind = true) {
        auto* s = new Slider(&h.panel, rect);
        if (bind) s->BindParameter(h.panel.At(ControlPanel::kGain));
        s->SyncFromParameters();
        h.panel.AddChild(s, true);
        return s;
    }
    double GainPosition() const { return h.panel.PositionAt(ControlPanel::kGain); }
    ControlHarness h;
};

TEST_F(SliderTest, ClickOnTheTrackJumpsThenDragsRelativelyWithTheCursorHidden) {
    Slider* s = Add({10, 10, 110, 18});  // track x 18..101 in the window
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 80, 14), Step(S::Press), Step(S::Wait, 30)});
    // Local x is 80 − 10 = 70, so the press on the track jumps to (70 − 8)/83 and writes that
    // position to the gain as well.
    EXPECT_NEAR(s->Position(), (70 - 8) / 83.0, 1e-9);
    EXPECT_NEAR(GainPosition(), s->Position(), 1e-9);
    const double jumped = s->Position();
    h.Play({Step(S::MoveTo, 90, 14), Step(S::Wait, 30)});
    EXPECT_FALSE(h.window.CursorShown());
    // After the jump the drag is relative, with the cursor hidden: 10 pixels times the 0.002 fine
    // step.
    EXPECT_NEAR(s->Position(), jumped + 10 * 0.002, 1e-9);
    // Shift doubles the motion.
    h.Play({Step(S::KeyPress, Platform::VirtualKey::Shift), Step(S::MoveTo, 100, 14), Step(S::KeyRelease, Platform::VirtualKey::Shift)});
    // The shifted 10-pixel move counts as 20 steps, added to the earlier 10.
    EXPECT_NEAR(s->Position(), jumped + 30 * 0.002, 1e-9);
    h.Play({Step(S::Release), Step(S::Wait, 30)});
    EXPECT_TRUE(h.window.CursorShown());
    int x = 0, y = 0;
    h.window.CursorPosition(x, y);
    Point thumb;
    s->ThumbPoint(s->Position(), thumb);
    // Adding the slider's 10,10 offset turns the thumb's local point into the window position the
    // cursor is put back at.
    EXPECT_EQ(x, thumb.x + 10);  // put back on the thumb
    EXPECT_EQ(y, thumb.y + 10);
}

TEST_F(SliderTest, VerticalSliderRisesWhenTheMouseMovesUp) {
    Slider* s = Add({120, 5, 132, 55});
    h.panel.SetPositionAt(ControlPanel::kGain, 0.5);
    h.Play({Step(S::Wait, 60)});
    Point thumb;
    s->ThumbPoint(s->Position(), thumb);
    // The press lands on the thumb, so the position stays 0.5 with no jump. Moving 10 pixels up on
    // this 50-high slider then adds 10 × 0.001.
    h.Play({Step(S::MoveTo, 126, 5 + thumb.y), Step(S::Press), Step(S::MoveTo, 126, thumb.y - 5), Step(S::Wait, 30)});
    EXPECT_NEAR(s->Position(), 0.5 + 10 * 0.001, 1e-9);
    h.Play({Step(S::Release)});
}

TEST_F(SliderTest, CtrlClickResetsAndIgnoresTheFollowingMotion) {
    Slider* s = Add({10, 10, 110, 18});
    h.panel.SetPositionAt(ControlPanel::kGain, 0.9);
    h.Play({Step(S::Wait, 60), Step(S::KeyPress, Platform::VirtualKey::Control), Step(S::MoveTo, 30, 14), Step(S::Press),
            Step(S::MoveTo, 60, 14), Step(S::Release), Step(S::KeyRelease, Platform::VirtualKey::Control), Step(S::Wait, 30)});
    EXPECT_DOUBLE_EQ(h.panel.ValueAsDouble(ControlPanel::kGain), 1.0);
    // The default gain of 1.0 sits at slider position 0.55.
    EXPECT_NEAR(s->Position(), 0.55, 1e-9);
}

// Relative steps finer than the thousandths that the sync compares used to vanish: the cached position
// stayed put, so every step started again from the same place.
TEST_F(SliderTest, RelativeStepsBelowTheThousandthsAddUp) {
    Slider* s = Add({10, 5, 30, 55});  // vertical, 50 high: fine step 0.001
    h.panel.SetPositionAt(ControlPanel::kGain, 0.5);
    h.Play({Step(S::Wait, 60)});
    Point thumb;
    s->ThumbPoint(s->Position(), thumb);
    h.Play({Step(S::MoveTo, 20, 5 + thumb.y), Step(S::Press)});
    ASSERT_EQ(h.panel.CapturedPane(), s);
    // A tenth of a pixel upward per event, 0.0001 each, below the comparison. The headless window
    // moves by whole pixels, so the fractional motion goes to the root directly.
    WindowContext context(&h.window);
    h.panel.AttachWindowContext(&context);
    // Each −0.1-pixel move adds 0.0001, making 0.002 over twenty, but only if each step builds on
    // the unrounded result of the one before.
    for (int i = 0; i < 20; ++i) h.panel.OnMouseMove(20, 5 + thumb.y, 0, -0.1f, {}, 0);
    h.panel.DetachWindowContext();
    EXPECT_NEAR(GainPosition(), 0.5 + 20 * 0.0001, 1e-6);
    // The cached position must equal the parameter exactly, not just to the thousandth.
    EXPECT_NEAR(s->Position(), GainPosition(), 1e-12);
    h.Play({Step(S::Release)});
}

TEST_F(SliderTest, ExternalChangesBelowTheThousandthsLeaveTheCachedPosition) {
    Slider* s = Add({10, 10, 110, 18});
    h.panel.SetPositionAt(ControlPanel::kGain, 0.5);
    h.Play({Step(S::Wait, 60)});
    EXPECT_DOUBLE_EQ(s->Position(), 0.5);
    h.panel.SetPositionAt(ControlPanel::kGain, 0.5002);
    h.Play({Step(S::Wait, 60)});
    // The 0.0002 change is below the thousandths the sync compares, so the cache keeps 0.5
    // although the parameter moved.
    EXPECT_DOUBLE_EQ(s->Position(), 0.5);
}

TEST_F(SliderTest, UnboundSliderTracksButChangesNothing) {
    Slider* s = Add({10, 10, 110, 18}, false);
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 80, 14), Step(S::Press), Step(S::MoveTo, 90, 14), Step(S::Wait, 30)});
    // Without a parameter the slider still takes the drag, but its position stays 0 and the panel
    // logs no edit.
    EXPECT_EQ(s->DragMode(), ControlPane::kPressDrag);
    EXPECT_DOUBLE_EQ(s->Position(), 0.0);
    h.Play({Step(S::Release), Step(S::Wait, 30)});
    EXPECT_TRUE(h.panel.log.empty());
}

}  // namespace
