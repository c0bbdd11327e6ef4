#include "ui/toolkit/TopControlPane.h"

#include "platform/window/HeadlessWindow.h"
#include "support/ToolkitPanes.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

// The demo tree hosted on a headless window, driven by script steps.
class RootTest : public ::testing::Test {
protected:
    RootTest() : window(80, 60), host(window), demo(80, 60) {
        EnsureBackBuffer(80, 60);
        host.SetRoot(demo.root.get());
    }
    ~RootTest() override {
        host.SetRoot(nullptr);
        FreeBackBuffer();
    }
    void Do(const S& step, int waitMs = 0) {
        window.Inject(step);
        host.RunFor(waitMs);
    }
    void Click(int x, int y) {
        Do(Step(S::MoveTo, x, y));
        Do(Step(S::Press));
        Do(Step(S::Release));
    }
    void Key(int vk) { Do(Step(S::Key, vk)); }

    Platform::HeadlessWindow window;
    WindowHost host;
    DemoTree demo;
};

}  // namespace

TEST_F(RootTest, PressDragAndReleaseGoToTheCapturingPane) {
    Do(Step(S::MoveTo, 12, 12));
    Do(Step(S::Press));
    EXPECT_EQ(demo.root->CapturedPane(), demo.button);
    Do(Step(S::MoveTo, 200, -30));  // outside the window: the capture keeps the moves coming
    Do(Step(S::MoveTo, 70, 50));    // over the card: still the button's
    Do(Step(S::Release));
    EXPECT_EQ(demo.button->log, (std::vector<std::string>{"down 2,2", "drag 190,-40", "drag 60,40", "up 60,40"}));
    EXPECT_EQ(demo.root->CapturedPane(), nullptr);
    EXPECT_EQ(demo.button->DragMode(), ControlPane::kNoDrag);
    EXPECT_TRUE(demo.card->log.empty());
    float dx = 0, dy = 0;
    demo.root->LastMouseDelta(dx, dy);
    EXPECT_FLOAT_EQ(dx, -130);
    EXPECT_FLOAT_EQ(dy, 80);
    Do(Step(S::MoveTo, 10, 10));  // no button held: nothing is captured, nothing moves
    EXPECT_EQ(demo.button->log.size(), 4u);
}

TEST_F(RootTest, APaneInMoveModeFollowsThePointerAndSeesTheRelease) {
    Do(Step(S::MoveTo, 55, 35));
    Do(Step(S::Press));
    Do(Step(S::MoveTo, 45, 30));
    EXPECT_EQ(demo.card->GetRect(), (Rect{40, 25, 60, 41}));
    Do(Step(S::MoveTo, -100, 30));
    EXPECT_EQ(demo.card->GetRect().left, 0);
    Do(Step(S::Release));
    EXPECT_EQ(demo.card->log.back(), "up -100,5");
    // A release the window never got: the next press first ends the old one.
    Do(Step(S::MoveTo, 12, 12));
    Do(Step(S::Press));
    Do(Step(S::Press));
    EXPECT_EQ(demo.button->log, (std::vector<std::string>{"down 2,2", "up 2,2", "down 2,2"}));
}

// A relative drag hides the pointer, follows the mouse's motion past the window's edge and puts the
// pointer back at the release.
TEST_F(RootTest, RelativeDragHidesThePointerUntilTheRelease) {
    struct Dragger : PatternPane {
        using PatternPane::PatternPane;
        void MouseDown(WindowContext* c, int, int) override { c->ShowMouseCursor(false); }
        void MouseDrag(WindowContext*, int, int) override {
            float dx = 0, dy = 0;
            RootPane()->LastMouseDelta(dx, dy);
            travelled += dx;
        }
        void MouseUp(WindowContext* c, int, int) override {
            Point p{2, 2};
            LocalToWindow(p);
            c->WarpCursor(p);
        }
        float travelled = 0;
    };
    auto* dragger = new Dragger(demo.panel, {62, 6, 70, 14}, 0xFF000000);
    demo.panel->AddChild(dragger, true);
    Do(Step(S::MoveTo, 68, 12));
    Do(Step(S::Press));
    EXPECT_FALSE(window.CursorShown());
    EXPECT_TRUE(window.RelativeMotion());
    for (int dx : {7, 15}) {
        window.MovePointerBy(dx, 0);
        host.RunFor(0);
    }
    Do(Step(S::Release));
    EXPECT_FLOAT_EQ(dragger->travelled, 22);
    EXPECT_TRUE(window.CursorShown());
    EXPECT_FALSE(window.RelativeMotion());
    int x = 0, y = 0;
    window.CursorPosition(x, y);
    EXPECT_EQ(x, 68);
    EXPECT_EQ(y, 12);
}

TEST_F(RootTest, TabWalksTheOrderOverHiddenDisabledAndRemovedEntries) {
    TestRoot empty({0, 0, 10, 10});
    EXPECT_FALSE(empty.OnKeyDown(9, {}));  // nothing to walk: not passed on either

    auto* third = new PatternPane(demo.panel, {70, 6, 72, 8}, 0);
    demo.panel->AddChild(third, true);
    auto* fourth = new PatternPane(demo.panel, {70, 9, 72, 11}, 0);
    demo.panel->AddChild(fourth, true);
    demo.root->AddFocusable(third);
    demo.root->AddFocusable(fourth);
    ModifierKeys shift;
    shift.shift = 1;
    WindowContext context(&window);
    demo.root->AttachWindowContext(&context);
    EXPECT_TRUE(demo.root->OnKeyDown(9, shift));  // no focus: shift-Tab takes the last
    EXPECT_EQ(demo.root->FocusControl(), fourth);
    demo.root->ClearFocusControl(false);
    EXPECT_TRUE(demo.root->OnKeyDown(9, {}));  // no focus: Tab takes the first
    EXPECT_EQ(demo.root->FocusControl(), demo.field);
    EXPECT_TRUE(demo.root->OnKeyDown(9, shift));  // from the first back round to the last
    EXPECT_EQ(demo.root->FocusControl(), fourth);

    demo.button->Hide();
    third->SetEnabled(false);
    demo.root->RemoveFocusable(demo.field);
    EXPECT_EQ(demo.root->FocusableIndex(demo.field), -1);
    EXPECT_TRUE(demo.root->OnKeyDown(9, {}));  // field removed, button hidden, third disabled
    EXPECT_EQ(demo.root->FocusControl(), fourth);
    fourth->Hide();
    EXPECT_FALSE(demo.root->OnKeyDown(9, {}));
    EXPECT_FALSE(demo.root->OnKeyDown('a', {}));  // a hidden focus control gets no keys
    demo.root->DetachWindowContext();
    EXPECT_EQ(third->log, std::vector<std::string>{});
}

TEST_F(RootTest, KeysReachTheFocusControlMapped) {
    Key(Platform::VirtualKey::Tab);
    ASSERT_EQ(demo.root->FocusControl(), demo.field);
    Do(Step(S::KeyPress, Platform::VirtualKey::Shift));
    Key(Platform::VirtualKey::Tab);
    EXPECT_EQ(demo.root->FocusControl(), demo.button);  // shift-Tab from the first wraps to the last
    Do(Step(S::KeyRelease, Platform::VirtualKey::Shift));
    Key(Platform::VirtualKey::Left);
    Key(Platform::VirtualKey::Delete);
    Key(Platform::VirtualKey::Return);
    Key('Q');
    EXPECT_EQ(demo.field->log, (std::vector<std::string>{"focus", "keyup 9", "blur"}));
    EXPECT_EQ(demo.button->log, (std::vector<std::string>{"focus", "keyup 9", "keyup 16", "key 28", "keyup 28", "key 127",
                                                          "keyup 127", "key 13", "keyup 13", "keyup 81"}));
}

TEST_F(RootTest, APressOutsideAnOpenPopupClosesItBeforeTheTargetSeesThePress) {
    auto* popup = new PatternPane(demo.root.get(), {20, 20, 40, 40}, 0xFFFFFFFF);
    popup->popup = true;
    WindowContext context(&window);
    demo.root->AttachWindowContext(&context);
    demo.root->OpenPopup(popup);
    demo.root->DetachWindowContext();
    EXPECT_EQ(demo.root->ActivePopup(), popup);
    EXPECT_EQ(window.Frame()[static_cast<size_t>(25 * 80 + 25)], 0xFFFFFFFFu);

    Click(25, 25);  // inside: the popup stays
    EXPECT_EQ(demo.root->ActivePopup(), popup);
    EXPECT_EQ(popup->log.front(), "down 5,5");

    struct Watcher : PatternPane {
        using PatternPane::PatternPane;
        void MouseDown(WindowContext* c, int x, int y) override {
            popupOpenAtPress = RootPane()->ActivePopup() != nullptr;
            PatternPane::MouseDown(c, x, y);
        }
        bool popupOpenAtPress = true;
    };
    auto* target = new Watcher(demo.panel, {62, 6, 70, 14}, 0xFF000000);
    demo.panel->AddChild(target, true);
    Click(68, 12);
    EXPECT_EQ(demo.root->ActivePopup(), nullptr);
    EXPECT_FALSE(target->popupOpenAtPress);
    EXPECT_EQ(target->log.front(), "down 2,2");
    EXPECT_NE(window.Frame()[static_cast<size_t>(25 * 80 + 25)], 0xFFFFFFFFu);  // its area was repainted
    delete popup;  // a closed popup is its owner's
}

// The timer runs only while a pane has something timed under way, and then throttles the ticks; an
// idle window sleeps, and each move brings the pass that polls the hover.
TEST_F(RootTest, TheTimerRunsWhileSomethingIsTimedAndMovesPollTheHover) {
    window.SetClock(1000);
    demo.button->hoverCursor = 2;
    Do(Step(S::MoveTo, 12, 12), 20);
    EXPECT_EQ(demo.button->hovers, 1);
    EXPECT_EQ(window.Cursor(), Platform::CursorShape::IBeam);
    EXPECT_FALSE(window.TimerRunning()) << "nothing is timed: the window sleeps";
    const int ticks = demo.button->ticks, hovers = demo.button->hovers;
    host.RunFor(500);
    EXPECT_EQ(demo.button->ticks, ticks);
    EXPECT_EQ(demo.button->hovers, hovers) << "no pass without an event";

    // Something timed: a tick every other 20-ms timer event, the hover polled on each.
    demo.button->wantsTicks = true;
    Do(Step(S::MoveTo, 13, 12), 1);
    EXPECT_TRUE(window.TimerRunning());
    const int from = demo.button->ticks;
    host.RunFor(200);
    EXPECT_GE(demo.button->ticks - from, 4);
    EXPECT_LE(demo.button->ticks - from, 6);
    EXPECT_EQ(window.CursorChanges(), 1);  // set once, not on every poll
    demo.button->wantsTicks = false;
    host.RunFor(40);
    EXPECT_FALSE(window.TimerRunning()) << "the timer stops with the last timed work";

    demo.button->hoverCursor = -3;  // keeps the hover while the pointer moves away
    Do(Step(S::MoveTo, 14, 12), 20);
    Do(Step(S::MoveTo, 60, 40), 20);
    EXPECT_EQ(demo.root->HoverPane(), demo.button);
    EXPECT_EQ(demo.card->hovers, 0);
    EXPECT_EQ(window.Cursor(), Platform::CursorShape::SizeAll);
    demo.button->hoverCursor = 0;
    Do(Step(S::MoveTo, 61, 40), 20);
    Do(Step(S::MoveTo, 60, 40), 20);
    EXPECT_EQ(demo.card->hovers, 1);
    EXPECT_EQ(window.Cursor(), Platform::CursorShape::Arrow);
}

TEST_F(RootTest, WheelNotchesBecomeSignedSteps) {
    S wheel;
    wheel.kind = S::Wheel;
    wheel.wheel = 1;
    Do(wheel);
    wheel.vertical = false;
    Do(wheel);
    wheel.wheel = -0.5;
    wheel.vertical = true;
    Do(wheel);
    EXPECT_EQ(demo.root->wheel, (std::vector<double>{2.5, -1000 - 2.5, -1.25}));
}

TEST_F(RootTest, SuspendedChildrenGoAtTheNextTimerUnlessTheyHoldTheCapture) {
    window.StartTimer(20);
    demo.card->SetSuspended(true);
    host.RunFor(20);
    EXPECT_EQ(demo.root->ChildCount(), 1);
    EXPECT_NE(window.Frame()[static_cast<size_t>(35 * 80 + 55)], 0xFFD04080u);

    auto* popup = new PatternPane(demo.root.get(), {20, 20, 40, 40}, 0xFFFFFFFF);
    demo.root->AddChild(popup, true);
    auto* inner = new PatternPane(popup, {2, 2, 10, 10}, 0xFF00FF00);
    popup->AddChild(inner, true);
    Do(Step(S::MoveTo, 25, 25));
    Do(Step(S::Press));
    EXPECT_EQ(demo.root->CapturedPane(), inner);
    popup->SetSuspended(true);
    host.RunFor(40);
    EXPECT_EQ(demo.root->ChildAt(0), popup);  // the capture lies inside it: it lives until the release
    Do(Step(S::Release));
    host.RunFor(20);
    EXPECT_EQ(demo.root->ChildCount(), 1);
}

// Taking a subtree out of the tree drops every reference the root held into it; under
// AddressSanitizer any later use of the freed panes fails the test.
TEST_F(RootTest, RemovingAnAncestorForgetsFocusCaptureHoverAndTabEntriesBelowIt) {
    auto* group = new PatternPane(demo.panel, {60, 20, 76, 56}, 0xFF101010);
    demo.panel->AddChild(group, true);
    auto* child = new PatternPane(group, {0, 0, 16, 36}, 0xFF202020);
    group->AddChild(child, true);
    auto* grandchild = new PatternPane(child, {2, 2, 14, 14}, 0xFF303030);
    child->AddChild(grandchild, true);
    grandchild->hoverCursor = -1000;
    demo.root->AddFocusable(grandchild);
    window.StartTimer(20);

    Do(Step(S::MoveTo, 72, 30));
    host.RunFor(20);
    EXPECT_EQ(demo.root->HoverPane(), grandchild);
    Do(Step(S::Press));
    demo.root->SetFocusControl(grandchild, false);
    ASSERT_EQ(demo.root->CapturedPane(), grandchild);
    ASSERT_EQ(demo.root->FocusControl(), grandchild);

    demo.root->BringChildToFront(demo.panel);  // a new order only: nothing is forgotten
    EXPECT_EQ(demo.root->CapturedPane(), grandchild);
    EXPECT_EQ(demo.root->FocusableIndex(grandchild), 2);
    demo.panel->DeleteChild(group);
    EXPECT_EQ(demo.root->CapturedPane(), nullptr);
    EXPECT_EQ(demo.root->FocusControl(), nullptr);
    EXPECT_EQ(demo.root->HoverPane(), nullptr);
    EXPECT_EQ(demo.root->FocusableIndex(grandchild), -1);
    Do(Step(S::MoveTo, 50, 40));
    Do(Step(S::Release));
    Key(Platform::VirtualKey::Tab);
    Key(Platform::VirtualKey::Tab);
    Key(Platform::VirtualKey::Tab);
    host.RunFor(100);
    EXPECT_EQ(demo.root->FocusControl(), demo.field);
}
