/*
 * Drives the headless window through injected script steps and through its own pointer, key, timer
 * and drawing calls. It checks which events WaitEvent hands out and in what order, and the live
 * pointer, button, modifier and clock state once each event is taken. The last test checks that
 * the SDL key table round-trips.
 */
#include "platform/window/HeadlessWindow.h"
#include "platform/window/SdlWindow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace Platform;

namespace {

// Builds a step of one kind with every other field at its default; Move and KeyStep add a place or
// a virtual key on top of it.
ScriptStep Step(ScriptStep::Kind kind) {
    ScriptStep s;
    s.kind = kind;
    return s;
}

ScriptStep Move(int x, int y) {
    ScriptStep s = Step(ScriptStep::MoveTo);
    s.x = x;
    s.y = y;
    return s;
}

ScriptStep KeyStep(ScriptStep::Kind kind, int vk) {
    ScriptStep s = Step(kind);
    s.key = vk;
    return s;
}

// Takes every event already queued; a zero wait stops at the first empty poll.
std::vector<WindowEvent> Drain(Window& w) {
    std::vector<WindowEvent> events;
    WindowEvent e;
    while (w.WaitEvent(e, 0)) events.push_back(e);
    return events;
}

// What moves the pointer in the motion table: a position (a remote desktop, a pen), a mouse's motion,
// or the program's own warp.
struct Place {
    int x, y;
};
// One pointer act in a case: Put injects a scripted move to (x, y), By moves the pointer by (x, y)
// as a mouse would, and Warp moves it through the program's own call.
struct PointerAct {
    enum Kind { Put, By, Warp } kind;
    int x, y;
};
// One taken MouseMove: where it was handled and the motion it carried. It is compared exactly
// because every expected motion is a whole number.
struct TakenMove {
    int x, y;
    float dx, dy;
    bool operator==(const TakenMove& o) const { return x == o.x && y == o.y && dx == o.dx && dy == o.dy; }
};
std::ostream& operator<<(std::ostream& out, const TakenMove& m) { return out << "(" << m.x << "," << m.y << " by " << m.dx << "," << m.dy << ")"; }

}  // namespace

TEST(HeadlessWindow, ScriptedPointerUpdatesLiveStateAsEventsAreTaken) {
    HeadlessWindow w(20, 10);
    w.Inject(Move(5, 6));
    w.Inject(Step(ScriptStep::Press));
    w.Inject(Move(8, 2));
    int x = -1, y = -1;
    w.CursorPosition(x, y);
    EXPECT_EQ(x, 0);  // nothing delivered yet
    WindowEvent e;
    // The first event is the move to (5, 6) and the second is the press, which sets button 1. The
    // later move to (8, 2) then carries (8 - 5, 2 - 6) = (3, -4).
    ASSERT_TRUE(w.WaitEvent(e, 0));
    ASSERT_TRUE(w.WaitEvent(e, 0));
    EXPECT_EQ(e.kind, WindowEventKind::MouseDown);
    EXPECT_TRUE(w.IsButtonDown(1));
    ASSERT_TRUE(w.WaitEvent(e, 0));
    EXPECT_EQ(e.kind, WindowEventKind::MouseMove);
    EXPECT_FLOAT_EQ(e.dx, 3);
    EXPECT_FLOAT_EQ(e.dy, -4);
    w.CursorPosition(x, y);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 2);
    w.Inject(Step(ScriptStep::Release));
    Drain(w);
    EXPECT_FALSE(w.IsButtonDown(1));
}

TEST(HeadlessWindow, MovesCarryThePointersMotionWhateverMovesIt) {
    // A 400 x 200 window unless a case says otherwise: the band where a relative drag warps is 25
    // pixels deep, the middle (200, 100), and a pointer within 50 pixels of a place is taken to have
    // come from there. In the editor's 1200 x 760 the band is 95 deep, the middle (600, 380), the reach 190.
    constexpr PointerAct::Kind Put = PointerAct::Put, By = PointerAct::By, Warp = PointerAct::Warp;
    // A case names itself for the trace, says whether relative motion is on, where the pointer
    // starts, and every move expected across all its batches, in order.
    struct Case {
        const char* what;
        bool relative;
        Place start;
        std::vector<std::vector<PointerAct>> batches;  // each batch queued at once, then taken
        std::vector<TakenMove> moves;
        Place window{400, 200};
    };
    const Case cases[] = {
        {"a mouse", true, {100, 100}, {{{By, 30, 0}}, {{By, 30, -10}}, {{By, -5, 0}}},
         {{130, 100, 30, 0}, {160, 90, 30, -10}, {155, 90, -5, 0}}},
        {"jumps to positions", true, {100, 100}, {{{Put, 40, 100}}, {{Put, 300, 150}}}, {{40, 100, -60, 0}, {300, 150, 260, 50}}},
        {"a mouse past the right edge", true, {300, 100}, {{{By, 40, 0}}, {{By, 40, 0}}, {{By, 40, 0}}, {{By, 40, 0}}},
         {{340, 100, 40, 0}, {380, 100, 40, 0}, {200, 100, 0, 0}, {240, 100, 40, 0}, {280, 100, 40, 0}}},
        {"a mouse past the top edge", true, {100, 40}, {{{By, 0, -20}}, {{By, 0, -20}}},
         {{100, 20, 0, -20}, {200, 100, 0, 0}, {200, 80, 0, -20}}},
        {"moves on their way at the warp count from before it", true, {300, 100}, {{{By, 40, 0}, {By, 40, 0}, {By, 5, 0}}, {{By, 10, 0}}},
         {{340, 100, 40, 0}, {380, 100, 40, 0}, {385, 100, 5, 0}, {200, 100, 0, 0}, {210, 100, 10, 0}}},
        {"positions that ignore the warp go on from before it, and no warp follows", true, {300, 100},
         {{{Put, 340, 100}}, {{Put, 380, 100}}, {{Put, 390, 100}}, {{Put, 396, 100}}},
         {{340, 100, 40, 0}, {380, 100, 40, 0}, {200, 100, 0, 0}, {390, 100, 10, 0}, {396, 100, 6, 0}}},
        {"a pen at the edge, its moves on their way at the warp", true, {370, 100},
         {{{Put, 380, 100}, {Put, 384, 100}}, {{Put, 388, 100}}, {{Put, 392, 100}}},
         {{380, 100, 10, 0}, {384, 100, 4, 0}, {200, 100, 0, 0}, {388, 100, 4, 0}, {392, 100, 4, 0}}},
        {"a position far from the warp and from before it goes on from before it", true, {300, 100},
         {{{Put, 340, 100}}, {{Put, 380, 100}}, {{Put, 60, 150}}, {{Put, 70, 150}}},
         {{340, 100, 40, 0}, {380, 100, 40, 0}, {200, 100, 0, 0}, {60, 150, -320, 50}, {70, 150, 10, 0}}},
        {"positions out to the edge, 490 back, far from the warp, and on to the press point", true, {990, 724},
         {{{Put, 1190, 724}}, {{Put, 700, 724}}, {{Put, 990, 724}}},
         {{1190, 724, 200, 0}, {600, 380, 0, 0}, {700, 724, -490, 0}, {990, 724, 290, 0}}, {1200, 760}},
        {"the same with the move back on its way at the warp", true, {990, 724},
         {{{Put, 1190, 724}, {Put, 700, 724}}, {{Put, 990, 724}}},
         {{1190, 724, 200, 0}, {700, 724, -490, 0}, {600, 380, 0, 0}, {990, 724, 290, 0}}, {1200, 760}},
        {"the program's warp, then a mouse", true, {100, 100}, {{{Warp, 200, 120}, {By, 10, 0}}}, {{210, 120, 10, 0}}},
        {"the program's warp, then positions that ignore it", true, {100, 100}, {{{Warp, 200, 120}, {Put, 130, 100}}},
         {{130, 100, 30, 0}}},
        {"the program's warp, then a position far from it and from before it", true, {100, 100},
         {{{Warp, 200, 120}, {Put, 390, 10}}}, {{390, 10, 290, -90}}},
        {"without relative motion the edge is only a place", false, {300, 100}, {{{Put, 380, 100}}, {{By, 19, 0}}},
         {{380, 100, 80, 0}, {399, 100, 19, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessWindow w(c.window.x, c.window.y);
        // The start is taken before relative motion is switched on, so the first delta of each
        // case is measured from it; a mouse's 30 from 100 gives 130.
        w.Inject(Move(c.start.x, c.start.y));
        Drain(w);
        w.SetRelativeMotion(c.relative);
        std::vector<TakenMove> taken;
        for (const std::vector<PointerAct>& batch : c.batches) {
            // A batch is queued whole before any event is taken, so a warp caused by one move
            // lands after the moves already queued with it: 340, 380, 385, then (200, 100).
            for (const PointerAct& act : batch) {
                if (act.kind == Put) w.Inject(Move(act.x, act.y));
                else if (act.kind == By) w.MovePointerBy(act.x, act.y);
                else w.WarpCursor(act.x, act.y);
            }
            WindowEvent e;
            // Every event in these cases is a move. A warp from the band shows as a move to the
            // middle with zero motion, while the program's own warp shows none.
            while (w.WaitEvent(e, 0)) {
                ASSERT_EQ(e.kind, WindowEventKind::MouseMove);
                taken.push_back({e.x, e.y, e.dx, e.dy});
                // The place an event is handled at is the pointer's own.
                int x = -1, y = -1;
                w.CursorPosition(x, y);
                EXPECT_EQ(x, e.x);
                EXPECT_EQ(y, e.y);
            }
        }
        EXPECT_EQ(taken, c.moves);
    }
}

// Shift is held through a KeyPress step. The Tab Key step yields KeyDown, the control character 9
// and KeyUp, and the text step yields one Character per code point: 'a', then 0xE9.
TEST(HeadlessWindow, KeysTypeControlCharactersAndTrackModifiers) {
    HeadlessWindow w(4, 4);
    w.Inject(KeyStep(ScriptStep::KeyPress, VirtualKey::Shift));
    w.Inject(KeyStep(ScriptStep::Key, VirtualKey::Tab));
    ScriptStep text = Step(ScriptStep::Text);
    text.text = "a\xC3\xA9";  // 'a', 'é'
    w.Inject(text);
    WindowEvent e;
    // The first event taken is Shift's, and the modifier state already shows it.
    ASSERT_TRUE(w.WaitEvent(e, 0));
    EXPECT_TRUE(w.Modifiers().shift);
    const std::vector<WindowEvent> rest = Drain(w);
    ASSERT_EQ(rest.size(), 5u);
    EXPECT_EQ(rest[0].kind, WindowEventKind::KeyDown);
    EXPECT_EQ(rest[1].kind, WindowEventKind::Character);
    EXPECT_EQ(rest[1].key, 9);
    EXPECT_EQ(rest[2].kind, WindowEventKind::KeyUp);
    EXPECT_EQ(rest[3].key, 'a');
    EXPECT_EQ(rest[4].key, 0xE9);
    // These keys' virtual codes are their own control characters; a letter has none.
    for (int vk : {VirtualKey::Return, VirtualKey::Escape, VirtualKey::Back}) EXPECT_EQ(ControlCharacterOfKey(vk), vk);
    EXPECT_EQ(ControlCharacterOfKey('A'), 0);
}

// Waiting moves the headless clock only as far as the next due event: a 19 ms wait leaves it at
// 1019, short of the timer, and a 5 ms wait stops at 1020.
TEST(HeadlessWindow, TimerFiresEveryPeriodOnceWhenLate) {
    HeadlessWindow w(4, 4);
    w.SetClock(1000);
    w.StartTimer(20);
    WindowEvent e;
    EXPECT_FALSE(w.WaitEvent(e, 19));
    EXPECT_EQ(w.Milliseconds(), 1019u);
    ASSERT_TRUE(w.WaitEvent(e, 5));
    EXPECT_EQ(e.kind, WindowEventKind::Timer);
    EXPECT_EQ(w.Milliseconds(), 1020u);
    w.AdvanceClock(100);  // five periods missed: one timer, then the next a period later
    ASSERT_TRUE(w.WaitEvent(e, 0));
    EXPECT_EQ(w.Milliseconds(), 1120u);
    // After the late firing at 1120 the next is due at 1140, so one 10 ms wait gives nothing and
    // the next gives the timer.
    EXPECT_FALSE(w.WaitEvent(e, 10));
    ASSERT_TRUE(w.WaitEvent(e, 10));
    EXPECT_EQ(w.Milliseconds(), 1140u);
}

// The 2 x 2 source, with 8-byte rows, placed at (2, -1) of a 3 x 2 frame keeps only its lower left
// pixel, at frame index 2, with alpha set to FF. A placement near the int limits draws nothing,
// and untouched pixels stay opaque black.
TEST(HeadlessWindow, BlitIsCutToTheFrame) {
    HeadlessWindow w(3, 2);
    const uint32_t px[4] = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC};
    w.Blit(px, 8, 2, 2, 2, -1);
    w.Blit(px, 8, 2, 2, -2000000000, 2000000000);
    EXPECT_EQ(w.Frame()[2], 0xFF778899u);
    EXPECT_EQ(w.Frame()[0], 0xFF000000u);
    EXPECT_EQ(w.Frame()[5], 0xFF000000u);
}

// One table maps SDL keys to the virtual-key codes; the script's keys map back through it.
TEST(SdlKeyTable, RoundTripsTheKeysTheEditorUses) {
    // Includes letters, digits and the first and last numpad digits; a key missing from the table
    // would not come back as itself.
    const int keys[] = {VirtualKey::Tab, VirtualKey::Return, VirtualKey::Escape, VirtualKey::Back, VirtualKey::Left,
                        VirtualKey::Right, VirtualKey::Up, VirtualKey::Down, VirtualKey::Delete, VirtualKey::Shift,
                        VirtualKey::Control, VirtualKey::Menu, VirtualKey::Space, 'A', 'Z', '0', '9',
                        VirtualKey::Numpad0, VirtualKey::Numpad0 + 9, VirtualKey::Subtract, VirtualKey::Decimal, VirtualKey::F1};
    for (int vk : keys) EXPECT_EQ(VirtualKeyOfSdlKey(SdlKeyOfVirtualKey(vk)), vk) << vk;
}
