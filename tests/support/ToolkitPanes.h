#pragma once
// Panes, a root and an event script for driving the widget tree in tests, on the headless window or
// a real one. The panes draw patterns tied to their own coordinates, so a repaint that puts a tile
// in the wrong place shows.
#include "platform/window/Window.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/WindowHost.h"

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// Fills its bounds with a 3-pixel checker of its colour and a darker one; logs what reaches it.
class PatternPane : public ControlPane {
public:
    PatternPane(ControlPane* parent, const Rect& rect, uint32_t colour) : ControlPane(parent, rect), colour(colour) {}

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        for (int y = clip.top; y < clip.bottom; ++y)
            for (int x = clip.left; x < clip.right; ++x) {
                const int bx = x - clip.left + offset.x, by = y - clip.top + offset.y;
                if (bx < 0 || by < 0 || bx >= buffer.Width() || by >= buffer.Height()) continue;
                const bool dark = ((x / 3) + (y / 3)) & 1;
                buffer.SetPixel(bx, by, dark ? ((colour >> 1) & 0x7F7F7F) | 0xFF000000u : colour);
            }
        if (framed) buffer.FrameRect({offset.x - clip.left, offset.y - clip.top, offset.x - clip.left + GetRect().Width(),
                                      offset.y - clip.top + GetRect().Height()}, 0xFFFFFFFF, 1, 256, nullptr);
        for (size_t i = 0; i < typed.size(); ++i) {
            // A typed character shows as a block whose shade is its code.
            const int left = offset.x - clip.left + 2 + static_cast<int>(i) * 4, top = offset.y - clip.top + 2;
            const Rect c = Intersect({offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()}, buffer.Bounds());
            buffer.FillRect(left, top, left + 3, top + 5, 0xFF000000u | (typed[i] * 0x010203u), 256, &c);
        }
    }
    bool CoversRect(const Rect& rect) const override {
        Rect b;
        GetBounds(b);
        return covers && Intersect(rect, b) == rect;
    }
    void MouseDown(WindowContext*, int x, int y) override {
        Log("down", x, y);
        if (moveOnPress) SetDragMode(kMoveDrag);
        if (toggleOnPress) {
            colour ^= 0x00FFFFFF;
            Repaint();
        }
    }
    void MouseDrag(WindowContext*, int x, int y) override { Log("drag", x, y); }
    void MouseUp(WindowContext*, int x, int y) override { Log("up", x, y); }
    bool KeyDown(WindowContext*, int key, const ModifierKeys&) override {
        log.push_back("key " + std::to_string(key));
        if (key >= 32 && key < 127) {
            typed.push_back(key);
            Repaint();
        }
        return true;
    }
    bool KeyUp(WindowContext*, int key, const ModifierKeys&) override {
        log.push_back("keyup " + std::to_string(key));
        return true;
    }
    void FocusGained() override {
        framed = true;
        log.push_back("focus");
        SetNeedsUpdate(true);
    }
    void FocusLost(bool) override {
        framed = false;
        log.push_back("blur");
        SetNeedsUpdate(true);
    }
    void Tick(WindowContext*) override { ++ticks; }
    bool WantsTicks() const override { return wantsTicks || ControlPane::WantsTicks(); }
    int MouseHover(WindowContext*, int, int, const ModifierKeys&) override {
        ++hovers;
        return hoverCursor;
    }
    bool IsPopup() const override { return popup; }
    void RectAnimationFinished() override { ++animationsFinished; }

    void Log(const char* what, int x, int y) { log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y)); }

    uint32_t colour;
    bool covers = false, moveOnPress = false, toggleOnPress = false, framed = false, popup = false, wantsTicks = false;
    int hoverCursor = 0, ticks = 0, hovers = 0, animationsFinished = 0;
    std::vector<int> typed;
    std::vector<std::string> log;
};

class TestRoot : public TopControlPane {
public:
    explicit TestRoot(const Rect& rect) : TopControlPane(rect) {}
    void DeclareParameters() override {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF2E2E2E, 256, nullptr);
    }
    void OnMouseWheel(int, int, const ModifierKeys&, double steps, bool vertical) override {
        wheel.push_back(vertical ? steps : -1000 + steps);
        if (scrolled) {
            scrolled->MoveBy(0, static_cast<int>(steps * 2));
            Repaint();
        }
    }
    std::vector<double> wheel;
    ControlPane* scrolled = nullptr;
};

// A small window's worth of panes: a covering panel with a toggle button and a typing field, a
// draggable card above it, a scrolled strip, and the tab order field, button.
struct DemoTree {
    explicit DemoTree(int width, int height) : root(new TestRoot({0, 0, width, height})) {
        panel = new PatternPane(root.get(), {4, 4, width - 4, height - 4}, 0xFF3050A0);
        panel->covers = true;
        root->AddChild(panel, true);
        button = new PatternPane(panel, {6, 6, 30, 20}, 0xFF20C040);
        button->toggleOnPress = true;
        panel->AddChild(button, true);
        field = new PatternPane(panel, {6, 26, 60, 40}, 0xFF806040);
        panel->AddChild(field, true);
        strip = new PatternPane(panel, {40, 6, 52, 22}, 0xFFC0C020);
        panel->AddChild(strip, false);
        card = new PatternPane(root.get(), {50, 30, 70, 46}, 0xFFD04080);
        card->moveOnPress = true;
        root->AddChild(card, true);
        root->scrolled = strip;
        root->AddFocusable(field);
        root->AddFocusable(button);
    }
    std::unique_ptr<TestRoot> root;
    PatternPane *panel, *button, *field, *strip, *card;
};

inline Platform::ScriptStep Step(Platform::ScriptStep::Kind kind, int a = 0, int b = 0) {
    Platform::ScriptStep s;
    s.kind = kind;
    if (kind == Platform::ScriptStep::MoveTo || kind == Platform::ScriptStep::Resize) {
        s.x = a;
        s.y = b;
    } else if (kind == Platform::ScriptStep::Wait) {
        s.milliseconds = a;
    } else if (kind == Platform::ScriptStep::Key || kind == Platform::ScriptStep::KeyPress || kind == Platform::ScriptStep::KeyRelease) {
        s.key = a;
    }
    return s;
}

// Click the button, drag the card out of the window and back, focus the field with Tab and type, roll
// the wheel both ways: what a user of the demo tree does.
inline std::vector<Platform::ScriptStep> DemoScript() {
    using S = Platform::ScriptStep;
    std::vector<S> steps = {Step(S::Wait, 60), Step(S::MoveTo, 12, 12), Step(S::Press), Step(S::Release), Step(S::Wait, 40),
                            Step(S::MoveTo, 55, 35), Step(S::Press), Step(S::MoveTo, 30, 20), Step(S::MoveTo, -40, 90),
                            Step(S::MoveTo, 35, 25), Step(S::Release), Step(S::Wait, 40), Step(S::Key, Platform::VirtualKey::Tab)};
    S text;
    text.kind = S::Text;
    text.text = "Az7";
    steps.push_back(text);
    S wheel;
    wheel.kind = S::Wheel;
    wheel.wheel = 1;
    steps.push_back(wheel);
    wheel.wheel = -2;
    wheel.vertical = false;
    steps.push_back(wheel);
    steps.push_back(Step(S::Key, Platform::VirtualKey::Left));
    steps.push_back(Step(S::Wait, 100));
    return steps;
}

// Plays a script through a host: each step's events are handled before the next step, and waits pass
// on the window's clock.
inline void PlayScript(Platform::Window& window, WindowHost& host, const std::vector<Platform::ScriptStep>& steps) {
    for (const Platform::ScriptStep& step : steps) {
        window.Inject(step);
        host.RunFor(step.kind == Platform::ScriptStep::Wait ? step.milliseconds : 0);
    }
}

}  // namespace TestSupport
