#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Win32 virtual-key codes: the codes the editor's key handling is written against.
namespace VirtualKey {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12, Escape = 0x1B,
              Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27,
              Down = 0x28, Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D,
              Decimal = 0x6E, Divide = 0x6F, F1 = 0x70;
// Letters are 0x41-0x5A and digits 0x30-0x39, as their upper-case characters.
}  // namespace VirtualKey

// The character a key press types besides any text: 8, 9, 13 and 27 for backspace, tab, return and
// escape (the window system sends these as characters too); 0 for every other key.
int ControlCharacterOfKey(int virtualKey);

// Close is the window's close button; Quit asks the whole program to end (SIGTERM or SIGINT), also
// while a modal box holds the window.
// FocusLost: the window no longer has the keyboard; a press in progress will see no release.
enum class WindowEventKind { MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp, Character, Size, Paint, Timer, Close, Quit, FocusLost };

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Paint;
    int x = 0, y = 0;         // pointer in client coordinates (mouse and wheel events)
    float dx = 0, dy = 0;     // a move's motion since the move before, in pixels; a warp of the pointer is no motion
    int button = 0;           // 1 left, 2 middle, 3 right
    bool doubleClick = false;
    int key = 0;              // virtual-key code (KeyDown, KeyUp) or character code (Character)
    int wheelDelta = 0;       // 120 per notch, positive away from the user or to the right
    bool wheelVertical = true;
    int width = 0, height = 0;  // client size (Size)
};

struct ModifierState {
    bool shift = false, control = false, alt = false, space = false;
};

enum class CursorShape { Arrow, IBeam, SizeAll, SizeWE, SizeNS, Hand, Crosshair, Wait };

// One step of an event script: what a user does, independent of the window system, so that one script
// can drive the headless window and a real one.
struct ScriptStep {
    enum Kind { MoveTo, Press, Release, DoubleClick, Wheel, Key, KeyPress, KeyRelease, Text, Wait, Resize, FocusLoss } kind = Wait;
    int x = 0, y = 0;        // MoveTo; Resize (width, height)
    int button = 1;          // Press, Release, DoubleClick
    int key = 0;             // Key, KeyPress, KeyRelease: virtual-key code
    std::string text;        // Text: UTF-8 typed characters
    double wheel = 0;        // Wheel: notches (fractions allowed)
    bool vertical = true;    // Wheel
    int milliseconds = 0;    // Wait
};

// The editor's one window: events in, finished pixels out. Two backends share this interface: a real
// SDL window and a headless one for tests. Both track the pointer, the buttons and the modifier keys
// from the events they deliver, so the live state read while an event is handled matches that event.
class Window {
public:
    virtual ~Window() = default;

    // The next event, waiting up to timeoutMs (0 polls, a negative value waits without limit); false
    // when none came in time.
    virtual bool WaitEvent(WindowEvent& event, int timeoutMs) = 0;
    // Asks for one Timer event once the events queued now are delivered, timer running or not; any
    // thread may ask, and asks made before the event is taken make one event. This is how work done
    // elsewhere (a finished render) or an input event reaches the update pass at once.
    virtual void RequestPass() = 0;
    // Feeds one script step into the window's event stream (Wait steps only pass time in WaitEvent).
    virtual void Inject(const ScriptStep& step) = 0;
    // Drops what is left of the key presses under way (characters, repeats, releases): called when a
    // modal box opens or closes, so a key acts only where it was pressed.
    virtual void ClaimKeyPresses() = 0;

    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual void Show(bool show) = 0;
    // Raises the window above the others (maximised when asked) and gives it the focus; Minimize
    // iconifies it. A window system without either does nothing.
    virtual void BringForward(bool /*maximize*/) {}
    virtual void Minimize() {}
    // Fills the screen's usable area (maximised where a window manager does that).
    virtual void Maximize() {}
    // The least client size the user, the window manager or Maximize may give the window.
    virtual void SetMinimumSize(int /*width*/, int /*height*/) {}
    virtual void SetTitle(const std::string& title) = 0;

    // Timer events every periodMs while running; at most one is pending at a time.
    virtual void StartTimer(int periodMs) = 0;
    virtual void StopTimer() = 0;
    virtual bool TimerRunning() const = 0;
    virtual uint32_t Milliseconds() const = 0;
    virtual void Sleep(int milliseconds) = 0;

    // Pointer: position in client coordinates, capture (moves and the release keep coming when the
    // pointer leaves the window), shape, visibility, warp and relative motion (the motion goes on past
    // the screen's edge, whatever device moves the pointer: see PointerMotion).
    virtual void CursorPosition(int& x, int& y) const = 0;
    virtual void SetCapture(bool capture) = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetCursorShape(CursorShape shape) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void WarpCursor(int x, int y) = 0;
    virtual void SetRelativeMotion(bool on) = 0;
    virtual ModifierState Modifiers() const = 0;
    virtual bool IsButtonDown(int button) const = 0;

    // Copies rows of 32-bit pixels (0xAARRGGBB) into the window at (destX, destY), cut to the client
    // area; Present shows what was copied since the last Present.
    virtual void Blit(const uint32_t* pixels, int rowBytes, int width, int height, int destX, int destY) = 0;
    virtual void Present() = 0;
    // Shows what was drawn within milliseconds at the latest; a Present before then shows it together
    // with what came after. An edit's own drawing so waits for the picture it asked for.
    virtual void PresentWithin(int milliseconds) {
        (void)milliseconds;
        Present();
    }
    // Something drawn waits for a PresentWithin's time.
    virtual bool PresentOwed() const { return false; }
    // What the window shows now, as 0xFFRRGGBB rows of the client size; false when it cannot be read.
    virtual bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) = 0;
};

}  // namespace Platform
