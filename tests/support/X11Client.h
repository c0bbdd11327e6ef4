#pragma once
// Talks to the X server a test runs under, as a user's desktop would: finds a program's window by
// its title, reads what it shows and asks it to close. Kept apart from the window layer's headers,
// whose names the X11 headers' macros would break.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

class X11Client {
public:
    X11Client() : display_(XOpenDisplay(nullptr)) {
        // Windows come and go while they are looked at; a request on one that has gone fails quietly.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~X11Client() {
        if (display_) XCloseDisplay(display_);
    }
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool Connected() const { return display_ != nullptr; }
    Display* Raw() const { return display_; }

    // The first viewable window with this title other than except, or 0.
    ::Window FindWindow(const std::string& title, ::Window except = 0) {
        return display_ ? Find(DefaultRootWindow(display_), title, except) : 0;
    }

    // The window's pixels as 0xFFRRGGBB rows; false when it cannot be read.
    bool Capture(::Window window, std::vector<uint32_t>& pixels, int& width, int& height) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, window, &a) || a.map_state != IsViewable) return false;
        if (!CaptureRect(window, 0, 0, a.width, a.height, pixels)) return false;
        width = a.width;
        height = a.height;
        return true;
    }
    // A rectangle of the window's pixels, as Capture gives them.
    bool CaptureRect(::Window window, int x0, int y0, int width, int height, std::vector<uint32_t>& pixels) {
        XImage* image =
            XGetImage(display_, window, x0, y0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!image) return false;
        pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return true;
    }

    // The window manager's close request, as the title bar's close button sends it.
    void RequestClose(::Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

private:
    ::Window Find(::Window at, const std::string& title, ::Window except) {
        char* name = nullptr;
        if (XFetchName(display_, at, &name) && name) {
            const bool match = title == name && at != except;
            XFree(name);
            XWindowAttributes a;
            if (match && XGetWindowAttributes(display_, at, &a) && a.map_state == IsViewable) return at;
        }
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, at, &root, &parent, &children, &count)) return 0;
        ::Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i) found = Find(children[i], title, except);
        if (children) XFree(children);
        return found;
    }

    Display* display_;
};

}  // namespace TestSupport
