/*
 * Reads a window's pixels back from the X server. ReadX11WindowPixels finds the X display and
 * window behind the SDL window, then syncs and checks that the window is viewable. It fetches the
 * whole client area as one image and converts each pixel through Channel into 0xFFRRGGBB. If the
 * window is not on X11, isX11 is set to false and nothing is read.
 */
#include "platform/window/X11Readback.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Platform {

namespace {

// Shifts the masked bits down to bit 0 and scales them from 0..max to 0..255. With the mask 0xF800
// (5 bits), a value of 31 gives 255 and 16 gives 16 * 255 / 31 = 131. A zero mask gives 0.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long value = (pixel & mask) >> shift, max = mask >> shift;
    return static_cast<uint32_t>(value * 255 / max);
}

}  // namespace

bool ReadX11WindowPixels(SDL_Window* window, std::vector<uint32_t>& pixels, int& width, int& height, bool& isX11) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    isX11 = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    if (!isX11) return false;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    // Waits until the server has handled every earlier request, so drawing already sent is in the
    // image read below.
    XSync(display, False);
    XWindowAttributes attributes;
    // Reading an unmapped window is an X protocol error, which would end the program.
    if (!XGetWindowAttributes(display, xwindow, &attributes) || attributes.map_state != IsViewable) return false;
    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;
    // Sized from the window's attributes, so width and height always describe the vector returned.
    pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels[static_cast<size_t>(y) * width + x] =
                0xFF000000u | (Channel(p, image->red_mask) << 16) | (Channel(p, image->green_mask) << 8) | Channel(p, image->blue_mask);
        }
    // The XImage is freed only after every pixel has been converted.
    XDestroyImage(image);
    return true;
}

}  // namespace Platform
