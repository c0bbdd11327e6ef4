#pragma once
#include <string>

namespace Platform {

// The per-user base folders that stand in for the known folders: an absolute value of the
// environment variable, else the XDG default under $HOME. Empty when neither can be had.
std::string CacheHome();  // $XDG_CACHE_HOME, default ~/.cache (program data, temporary roots)
std::string DataHome();   // $XDG_DATA_HOME, default ~/.local/share (local application data)

}  // namespace Platform
