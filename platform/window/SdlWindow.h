#pragma once
#include "platform/window/Window.h"

#include <memory>

namespace Platform {

// A real window on SDL2; the video driver follows SDL_VIDEODRIVER. Null with a reason in error when
// the display or the window cannot be had.
std::unique_ptr<Window> CreateSdlWindow(const std::string& title, int width, int height, std::string& error);

// The virtual-key code of an SDL key (0 for keys the editor does not use), and back.
int VirtualKeyOfSdlKey(int sdlKey);
int SdlKeyOfVirtualKey(int virtualKey);

}  // namespace Platform
