#pragma once
// The pointer and the keys driven through the X server's XTEST extension, as a device is: the events
// pass through the server like a person's. The pointer moves by positions, as a remote-desktop server,
// a pen tablet or a virtual machine's pointer moves it, or by motion, as a mouse does. Link X11::Xtst.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace TestSupport {

class XTestInput {
public:
    // Positions are the window's own; the window's place on the screen is read once, here.
    XTestInput(Display* display, ::Window window) : display_(display) {
        ::Window child = 0;
        if (display_ && window) XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &originX_, &originY_, &child);
    }

    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(display_, -1, originX_ + x, originY_ + y, CurrentTime);
        XFlush(display_);
    }
    void MoveBy(int dx, int dy) {
        XTestFakeRelativeMotionEvent(display_, dx, dy, CurrentTime);
        XFlush(display_);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
        XFlush(display_);
    }
    void Key(KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        XFlush(display_);
    }
    // Where the pointer is on the screen.
    void Pointer(int& x, int& y) const {
        ::Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy, &mask);
    }

private:
    Display* display_;
    int originX_ = 0, originY_ = 0;
};

}  // namespace TestSupport
