#pragma once
#include <cstdint>
#include <vector>

struct SDL_Window;

namespace Platform {

// Reads what an SDL window on the X11 driver shows, from the X server, as 0xFFRRGGBB rows. isX11
// tells whether the window is on X11 at all; false also when the window is not viewable. Kept apart
// because the X11 headers define names (CursorShape, KeyPress) that the window interface uses.
bool ReadX11WindowPixels(SDL_Window* window, std::vector<uint32_t>& pixels, int& width, int& height, bool& isX11);

}  // namespace Platform
