#pragma once
#include "ui/toolkit/Geometry.h"

#include <cstdint>

namespace Platform {
class Window;
}
class TopControlPane;

// The modifier keys at the moment they are read; command is the control key read again.
struct ModifierKeys {
    uint8_t shift = 0, control = 0, alt = 0, command = 0, space = 0;
};

// Binds the host window to the tree for the length of one window message; the tree draws, moves the
// pointer and reads it only while one is attached.
class WindowContext {
public:
    explicit WindowContext(Platform::Window* window, int originX = 0, int originY = 0)
        : window(window), originX(originX), originY(originY) {}
    virtual ~WindowContext() = default;
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    void CursorPosition(Point& point) const;
    void ReadModifierKeys(ModifierKeys& keys) const;
    // One process-wide shown flag, so nested hides and shows do not pile up.
    void ShowMouseCursor(bool show);
    // 0 arrow, 2 I-beam, 3 four-way move; other ids are the program's own cursors.
    void SetCursorShape(int id);
    void WarpCursor(Point point);

    Platform::Window* window;
    int originX;
    int originY;
    // Set by every copy of pixels into the window: only then is there anything new to present.
    bool drawn = false;
};

// Attaches a context for the window to the root for one piece of work and restores the root's
// previous context on the way out, whatever the work throws, so the tree never keeps a pointer to a
// context that is gone. What the work drew is presented then; a window nothing was drawn into is not
// presented again.
class WindowContextScope {
public:
    WindowContextScope(TopControlPane& root, Platform::Window& window);
    ~WindowContextScope();
    WindowContextScope(const WindowContextScope&) = delete;
    WindowContextScope& operator=(const WindowContextScope&) = delete;

    WindowContext& Context() { return context_; }
    // What is drawn goes out within milliseconds rather than at the scope's end (see Window::PresentWithin).
    void PresentWithin(int milliseconds) { presentWithin_ = milliseconds; }

private:
    TopControlPane& root_;
    WindowContext context_;
    WindowContext* previous_;
    int presentWithin_ = -1;
};

// The left button as the window system holds it now.
bool IsLeftButtonDown();
// The clock of animations and caret blinking, in seconds, and the millisecond counter of the tick pass.
// Nothing on the user-interface thread sleeps: what must wait runs on the timer.
double NowSeconds();
uint32_t Milliseconds();
// The window whose clock and live button state the functions above read: the host sets its window;
// without one they read the monotonic clock and report no button held.
void SetInputWindow(Platform::Window* window);
Platform::Window* InputWindow();
