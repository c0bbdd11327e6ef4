#pragma once
#include "platform/window/Window.h"

#include <set>
#include <vector>

namespace Platform {

// Pointer, buttons and modifier keys as of the last event delivered; both backends keep one.
class LiveInput {
public:
    void Track(const WindowEvent& event);
    void SetPointer(int x, int y) { x_ = x; y_ = y; }

    int X() const { return x_; }
    int Y() const { return y_; }
    bool ButtonDown(int button) const { return button >= 1 && button <= 3 && buttons_[button - 1]; }
    const ModifierState& Modifiers() const { return modifiers_; }
    void ReleaseAll();

    // Whether an event tracked just now goes on to the program: the rest of a claimed press (its
    // characters, repeats and release) does not.
    bool Deliverable(const WindowEvent& event);
    // The key presses under way belong to whoever took them: a modal box that opened or closed on
    // one. What is left of them is dropped, so it never acts in the box or behind it.
    void ClaimKeyPresses();

private:
    int x_ = 0, y_ = 0;
    bool buttons_[3] = {};
    ModifierState modifiers_;
    std::set<int> keysDown_, claimed_;
    bool dropCharacters_ = false;  // the characters a claimed press still types
};

// The events a script step makes, in order, from the script's pointer position (which a move
// updates). The headless window queues them; the SDL window makes the same from SDL's events.
std::vector<WindowEvent> EventsOfStep(const ScriptStep& step, int& pointerX, int& pointerY);

}  // namespace Platform
