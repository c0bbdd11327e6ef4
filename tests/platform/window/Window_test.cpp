#include "platform/window/HeadlessWindow.h"
#include "platform/window/SdlWindow.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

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

std::vector<WindowEvent> Drain(Window& w) {
    std::vector<WindowEvent> events;
    WindowEvent e;
    while (w.WaitEvent(e, 0)) events.push_back(e);
    return events;
}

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

TEST(HeadlessWindow, KeysTypeControlCharactersAndTrackModifiers) {
    HeadlessWindow w(4, 4);
    w.Inject(KeyStep(ScriptStep::KeyPress, VirtualKey::Shift));
    w.Inject(KeyStep(ScriptStep::Key, VirtualKey::Tab));
    ScriptStep text = Step(ScriptStep::Text);
    text.text = "a\xC3\xA9";  // 'a', 'é'
    w.Inject(text);
    WindowEvent e;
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
    for (int vk : {VirtualKey::Return, VirtualKey::Escape, VirtualKey::Back}) EXPECT_EQ(ControlCharacterOfKey(vk), vk);
    EXPECT_EQ(ControlCharacterOfKey('A'), 0);
}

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
    EXPECT_FALSE(w.WaitEvent(e, 10));
    ASSERT_TRUE(w.WaitEvent(e, 10));
    EXPECT_EQ(w.Milliseconds(), 1140u);
}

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
    const int keys[] = {VirtualKey::Tab, VirtualKey::Return, VirtualKey::Escape, VirtualKey::Back, VirtualKey::Left,
                        VirtualKey::Right, VirtualKey::Up, VirtualKey::Down, VirtualKey::Delete, VirtualKey::Shift,
                        VirtualKey::Control, VirtualKey::Menu, VirtualKey::Space, 'A', 'Z', '0', '9',
                        VirtualKey::Numpad0, VirtualKey::Numpad0 + 9, VirtualKey::Subtract, VirtualKey::Decimal, VirtualKey::F1};
    for (int vk : keys) EXPECT_EQ(VirtualKeyOfSdlKey(SdlKeyOfVirtualKey(vk)), vk) << vk;
}
