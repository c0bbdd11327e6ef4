/*
 * Tests ScrollPane and a stand-alone ScrollBar through a ControlHarness. The harness's panel logs
 * the notices it receives, and the harness plays scripted pointer steps. The fixture's Add builds
 * a 200 × 100 scroll pane, puts a PatternPane with the given rect into its view pane, lays it out
 * and keeps that content pane. The tests can then read the content's rect to see how scrolling
 * moves it.
 */
#include "ui/toolkit/ScrollPane.h"

#include "support/ControlPanel.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

class ScrollTest : public ::testing::Test {
protected:
    // The 220 × 120 harness leaves room below the pane for the loose bar at y 105 to 119.
    ScrollTest() : h(220, 120) {}
    // A bar thickness of 0 reserves no space. For example, vBar 14 leaves a 186-wide view, and
    // hBar 14 leaves an 86-high view.
    ScrollPane* Add(int hBar, int vBar, uint32_t background, bool centre, const Rect& content) {
        auto* pane = new ScrollPane(&h.panel, {0, 0, 200, 100}, hBar, vBar, background, centre);
        this->content = new PatternPane(pane->GetViewPane(), content, 0xFF4080C0);
        pane->AddContent(this->content);
        pane->SetId('scrl');
        h.panel.AddChild(pane, true);
        // Layout computes the view rect and scroll limits, so it must run before any of them are
        // read.
        pane->LayoutChildren();
        return pane;
    }
    ControlHarness h;
    PatternPane* content = nullptr;
};

TEST_F(ScrollTest, VerticalBarGeometryAndThumb) {
    ScrollPane* pane = Add(0, 14, 0xFF000000, false, {0, 0, 186, 300});
    Rect v;
    pane->ViewRect(v);
    EXPECT_EQ(v, (Rect{0, 0, 186, 100}));
    // The content is 300 high and the view 100, which gives a scroll range of 200. The track runs
    // from y 18 to 81, a length of 63.
    EXPECT_EQ(pane->MaxScrollY(), 200);
    EXPECT_EQ(pane->MaxScrollX(), 0);
    ScrollBar* bar = pane->VerticalBar();
    EXPECT_EQ(bar->GetRect(), (Rect{186, 0, 200, 100}));
    EXPECT_EQ(bar->ThumbLength(), 30);  // 100 × 88 / 300 = 29, raised to the minimum
    EXPECT_EQ(bar->TrackStart(), (Point{7, 18}));
    EXPECT_EQ(bar->TrackEnd(), (Point{7, 81}));
    EXPECT_TRUE(bar->IsEnabled());
    pane->SetScrollY(100);
    // Centre y is 18 + 63 × 100 / 200 = 49.5, shown as 50.
    EXPECT_EQ(bar->ThumbCentre(), (Point{7, 50}));
    EXPECT_EQ(content->GetRect().top, -100);
    EXPECT_EQ(h.panel.log, (std::vector<std::string>{"command scrl"}));

    // Shrinking the content pulls the position back at the next layout.
    content->SetRect({0, 0, 186, 150});
    // Shrinking the content to 150 high lowers the maximum to 50, so the scroll position of 100 is
    // clamped down to 50.
    pane->LayoutChildren();
    EXPECT_EQ(pane->ScrollY(), 50);
    EXPECT_EQ(content->GetRect().top, -50);
}

TEST_F(ScrollTest, ThumbDragKeepsTheGrabOffsetAndATroughPressJumps) {
    ScrollPane* pane = Add(0, 14, 0xFF000000, false, {0, 0, 186, 300});
    // Grab the thumb 5 pixels below its centre (y 18) and drag 21 pixels: the centre goes to 39.
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 193, 23), Step(S::Press), Step(S::MoveTo, 193, 44), Step(S::Wait, 30)});
    EXPECT_EQ(pane->VerticalBar()->State(), ScrollBar::kPressed);
    // A move of 21 along a 63-pixel track maps to 21/63 × 200 ≈ 66.7, which rounds to 67.
    EXPECT_EQ(pane->ScrollY(), int((21.0 / 63) * 200 + 0.5));
    h.Play({Step(S::Release), Step(S::Wait, 30)});
    EXPECT_EQ(pane->VerticalBar()->State(), ControlPane::kNormal);
    // A press on the trough below the thumb centres it there.
    h.Play({Step(S::MoveTo, 193, 81), Step(S::Press), Step(S::Release), Step(S::Wait, 30)});
    // y 81 is the track's end, so centring the thumb there scrolls to the maximum of 200.
    EXPECT_EQ(pane->ScrollY(), 200);
}

TEST_F(ScrollTest, CentredSmallContentDisablesTheBar) {
    ScrollPane* pane = Add(14, 0, 0, true, {0, 0, 51, 40});
    // The view is 200 × 86, so the 51 × 40 content is centred at offset (74, 23).
    EXPECT_EQ(pane->ContentOffset(), (Point{(200 - 51) / 2, (86 - 40) / 2}));
    EXPECT_EQ(content->GetRect().left, 74);
    EXPECT_EQ(pane->MaxScrollX(), 0);
    EXPECT_FALSE(pane->HorizontalBar()->IsEnabled());
    Point centre;
    pane->VisibleCentre(centre);
    // The view centre (100, 43), less the content offset (74, 23), gives (26, 20) in content
    // coordinates.
    EXPECT_EQ(centre, (Point{(200 - 148) / 2, (86 - 46) / 2}));
}

TEST_F(ScrollTest, ProgrammaticScrollingClampsAndSkipsWhatChangesNothing) {
    ScrollPane* pane = Add(14, 14, 0xFF000000, false, {0, 0, 400, 300});
    pane->ScrollBy(-5, -5);
    EXPECT_EQ(pane->ScrollX(), 0);
    pane->ScrollBy(1000, 1000);
    // The view is 186 × 86, so both limits are 214.
    EXPECT_EQ(pane->ScrollX(), 400 - 186);
    EXPECT_EQ(pane->ScrollY(), 300 - 86);
    pane->ScrollIntoView({10, 10, 50, 50});
    // The target lies above and left of the view, so the view moves until the target's top-left
    // corner is at its top-left.
    EXPECT_EQ(pane->ScrollX(), 10);
    EXPECT_EQ(pane->ScrollY(), 10);
    pane->ScrollIntoView({20, 20, 60, 60});  // already visible
    EXPECT_EQ(pane->ScrollX(), 10);
    pane->CentreOn({200, 150});
    // 93 and 43 are half the view's width and height, so the point (200, 150) lands in the view's
    // centre.
    EXPECT_EQ(pane->ScrollX(), 200 - 93);
    EXPECT_EQ(pane->ScrollY(), 150 - 43);
    Rect visible;
    pane->VisibleRect(visible);
    EXPECT_EQ(visible, (Rect{107, 107, 107 + 186, 107 + 86}));
    EXPECT_TRUE(h.panel.log.empty());  // only the bars notify
}

TEST_F(ScrollTest, OpaqueViewHidesWhatLiesBehindTransparentDoesNot) {
    ScrollPane::ViewPane opaque(nullptr, {0, 0, 50, 50}, 0xFF102030);
    ScrollPane::ViewPane clear(nullptr, {0, 0, 50, 50}, 0x00102030);
    // Coverage requires an opaque background and a rect inside the view's bounds. The transparent
    // view covers nothing.
    EXPECT_TRUE(opaque.CoversRect({5, 5, 20, 20}));
    EXPECT_FALSE(opaque.CoversRect({5, 5, 60, 20}));
    EXPECT_FALSE(clear.CoversRect({5, 5, 20, 20}));

    // A bar without a scroll pane draws its trough and ignores drags.
    ScrollBar* loose = new ScrollBar(&h.panel, {0, 105, 100, 119});
    h.panel.AddChild(loose, true);
    h.Play({Step(S::Wait, 30), Step(S::MoveTo, 50, 110), Step(S::Press), Step(S::MoveTo, 80, 110), Step(S::Release), Step(S::Wait, 30)});
    // The press and drag must leave the trough pixel black.
    EXPECT_EQ(h.Pixel(50, 112), 0xFF000000u);
}

}  // namespace
