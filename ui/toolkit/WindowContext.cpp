/*
 * Maps the tree's coordinates and cursor requests onto the host window through each context's
 * origin, and keeps two process-wide values: the input window that the free clock and button
 * functions read, and the pointer's shown flag. WindowContextScope swaps its context into the root
 * for its lifetime, puts the previous one back, then presents only if something was drawn.
 */
#include "ui/toolkit/WindowContext.h"

#include "platform/time/Clock.h"
#include "platform/window/Window.h"
#include "ui/toolkit/TopControlPane.h"


namespace {

Platform::Window* gInputWindow = nullptr;
bool gCursorShown = true;

}  // namespace

void WindowContext::CursorPosition(Point& point) const {
    window->CursorPosition(point.x, point.y);
    // The window reports its own coordinates; subtracting the origin gives the context's, so a
    // pointer at x 120 with originX 20 reads as 100.
    point.x -= originX;
    point.y -= originY;
}

void WindowContext::ReadModifierKeys(ModifierKeys& keys) const {
    const Platform::ModifierState s = window->Modifiers();
    keys.shift = s.shift;
    keys.control = s.control;
    keys.alt = s.alt;
    keys.command = s.control;
    keys.space = s.space;
}

void WindowContext::ShowMouseCursor(bool show) {
    // Returning early also skips the relative-motion switch, so that switch changes only together
    // with visibility.
    if (show == gCursorShown) return;
    gCursorShown = show;
    window->ShowCursor(show);
    // A hidden pointer belongs to a relative drag, whose motion must go on at the screen's edge.
    window->SetRelativeMotion(!show);
}

void WindowContext::SetCursorShape(int id) {
    using Platform::CursorShape;
    CursorShape shape = CursorShape::Arrow;
    switch (id) {
    case 2: shape = CursorShape::IBeam; break;
    case 3: shape = CursorShape::SizeAll; break;
    case 1000: shape = CursorShape::SizeWE; break;     // horizontal two-headed arrow
    case 1001: shape = CursorShape::SizeNS; break;     // vertical two-headed arrow
    case 1003: shape = CursorShape::Crosshair; break;
    case 1005: shape = CursorShape::Crosshair; break;  // the eyedropper's hot spot is a point as well
    case 1004: case 3000: case 3001: shape = CursorShape::Hand; break;
    // Any id not listed, 0 included, keeps the arrow.
    default: break;
    }
    window->SetCursorShape(shape);
}

// Adds the origin back, the inverse of CursorPosition, so a point read there warps the pointer to
// the same spot.
void WindowContext::WarpCursor(Point point) { window->WarpCursor(point.x + originX, point.y + originY); }

bool IsLeftButtonDown() { return gInputWindow && gInputWindow->IsButtonDown(1); }

// NowSeconds builds on this count, so 1500 ms reads as 1.5 s on either clock.
uint32_t Milliseconds() { return gInputWindow ? gInputWindow->Milliseconds() : Platform::MilliSeconds(); }

double NowSeconds() { return Milliseconds() * 0.001; }

WindowContextScope::WindowContextScope(TopControlPane& root, Platform::Window& window)
    : root_(root), context_(&window), previous_(root.GetWindowContext()) {
    root_.AttachWindowContext(&context_);
}

WindowContextScope::~WindowContextScope() {
    // The root is given back its context before presenting, so a throwing present cannot leave it
    // pointing at this one.
    if (previous_) root_.AttachWindowContext(previous_);
    else root_.DetachWindowContext();
    if (!context_.drawn) return;
    // A non-negative PresentWithin value defers the present; the default -1 presents at once.
    if (presentWithin_ >= 0) context_.window->PresentWithin(presentWithin_);
    else context_.window->Present();
}

void SetInputWindow(Platform::Window* window) { gInputWindow = window; }
Platform::Window* InputWindow() { return gInputWindow; }
