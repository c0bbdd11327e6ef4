/*
 * Turns script steps into window events and keeps the pointer, button and modifier state that
 * those events imply. A backend queues what EventsOfStep makes. As each queued event is taken,
 * Track updates the state, and Deliverable then decides whether the event reaches the program.
 * ClaimKeyPresses marks the keys held at that moment, so their remaining downs, characters and
 * releases are withheld. A focus loss clears all of it.
 */
#include "platform/window/LiveInput.h"

#include "platform/text/Utf8.h"

#include <cmath>

namespace Platform {

std::vector<WindowEvent> EventsOfStep(const ScriptStep& step, int& pointerX, int& pointerY) {
    std::vector<WindowEvent> events;
    // Every event starts at the script's current pointer position, so key, wheel and resize events
    // carry where the pointer stands.
    WindowEvent e;
    e.x = pointerX;
    e.y = pointerY;
    switch (step.kind) {
    case ScriptStep::MoveTo:
        // Its motion is the window's to give, when the move is taken.
        e.kind = WindowEventKind::MouseMove;
        e.x = pointerX = step.x;
        e.y = pointerY = step.y;
        events.push_back(e);
        break;
    case ScriptStep::Press:
    case ScriptStep::DoubleClick:
        e.kind = WindowEventKind::MouseDown;
        e.button = step.button;
        e.doubleClick = step.kind == ScriptStep::DoubleClick;
        events.push_back(e);
        break;
    case ScriptStep::Release:
        e.kind = WindowEventKind::MouseUp;
        e.button = step.button;
        events.push_back(e);
        break;
    case ScriptStep::Wheel:
        e.kind = WindowEventKind::Wheel;
        // One wheel notch is 120 units: a step.wheel of 1.5 gives 180, and -0.5 gives -60.
        e.wheelDelta = static_cast<int>(std::lround(step.wheel * 120));
        e.wheelVertical = step.vertical;
        events.push_back(e);
        break;
    case ScriptStep::Key:
    case ScriptStep::KeyPress:
        e.kind = WindowEventKind::KeyDown;
        e.key = step.key;
        events.push_back(e);
        // The control keys also type a character equal to their key code, queued right after the
        // down, as SdlWindow's Translate does for real keys.
        if (const int c = ControlCharacterOfKey(step.key)) {
            e.kind = WindowEventKind::Character;
            e.key = c;
            events.push_back(e);
        }
        // A Key step is a full press and falls through to add the release after the down and any
        // character; KeyPress stops at the down.
        if (step.kind == ScriptStep::KeyPress) break;
        [[fallthrough]];
    case ScriptStep::KeyRelease:
        e.kind = WindowEventKind::KeyUp;
        e.key = step.key;
        events.push_back(e);
        break;
    case ScriptStep::Text:
        e.kind = WindowEventKind::Character;
        // A malformed byte types the replacement character, so nothing typed vanishes unseen.
        for (char32_t code : Utf8::Decode(step.text)) {
            e.key = code == Utf8::kInvalid ? 0xFFFD : static_cast<int>(code);
            events.push_back(e);
        }
        break;
    case ScriptStep::Resize:
        e.kind = WindowEventKind::Size;
        // Resize carries the new size in x and y; a Paint follows it.
        e.width = step.x;
        e.height = step.y;
        events.push_back(e);
        e.kind = WindowEventKind::Paint;
        events.push_back(e);
        break;
    case ScriptStep::FocusLoss:
        e.kind = WindowEventKind::FocusLost;
        events.push_back(e);
        break;
    case ScriptStep::Wait:
        break;
    }
    return events;
}


// Returning 0 for every other key lets callers test the result directly in an if.
int ControlCharacterOfKey(int virtualKey) {
    switch (virtualKey) {
    case VirtualKey::Back:
    case VirtualKey::Tab:
    case VirtualKey::Return:
    case VirtualKey::Escape:
        return virtualKey;
    default:
        return 0;
    }
}

void LiveInput::Track(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEventKind::MouseDown:
    case WindowEventKind::MouseUp:
        // A button outside 1..3 still moves the tracked pointer but leaves the button array alone.
        if (event.button >= 1 && event.button <= 3) buttons_[event.button - 1] = event.kind == WindowEventKind::MouseDown;
        [[fallthrough]];
    case WindowEventKind::MouseMove:
    case WindowEventKind::Wheel:
        x_ = event.x;
        y_ = event.y;
        break;
    case WindowEventKind::KeyDown:
    case WindowEventKind::KeyUp: {
        const bool down = event.kind == WindowEventKind::KeyDown;
        // A key up clears the flag, so each modifier follows the last down or up of its key.
        if (event.key == VirtualKey::Shift) modifiers_.shift = down;
        if (event.key == VirtualKey::Control) modifiers_.control = down;
        if (event.key == VirtualKey::Menu) modifiers_.alt = down;
        if (event.key == VirtualKey::Space) modifiers_.space = down;
        break;
    }
    case WindowEventKind::FocusLost:
        ReleaseAll();
        break;
    default:
        break;
    }
}

void LiveInput::ReleaseAll() {
    // Claims go too, so nothing is withheld once focus comes back.
    buttons_[0] = buttons_[1] = buttons_[2] = false;
    modifiers_ = {};
    keysDown_.clear();
    claimed_.clear();
    dropCharacters_ = false;
}

bool LiveInput::Deliverable(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEventKind::KeyDown:
        // A claimed key held down repeats: still the claimed press.
        if (claimed_.count(event.key)) return false;
        // An unclaimed down is recorded so that a later ClaimKeyPresses can take it, and a fresh
        // press ends any dropping of characters left from a claimed one.
        keysDown_.insert(event.key);
        dropCharacters_ = false;
        return true;
    case WindowEventKind::KeyUp:
        keysDown_.erase(event.key);
        // Releasing a claimed key ends its claim; characters keep being dropped until the last
        // claimed key is up.
        if (claimed_.erase(event.key) == 0) return true;
        if (claimed_.empty()) dropCharacters_ = false;
        return false;
    case WindowEventKind::Character:
        return !dropCharacters_;
    default:
        return true;
    }
}

void LiveInput::ClaimKeyPresses() {
    // Earlier claims still open stay claimed, so characters are dropped while any claim remains.
    claimed_.insert(keysDown_.begin(), keysDown_.end());
    dropCharacters_ = !claimed_.empty();
}

}  // namespace Platform
