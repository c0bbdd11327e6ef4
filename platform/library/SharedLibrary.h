#pragma once
#include <string>

namespace Platform {

// Loads a shared library: by full path when the text holds a '/', else through the system's search
// (which never includes the current directory). Null when it cannot be loaded. Never unloaded here.
void* OpenSharedLibrary(const std::string& pathOrName);

// The address of an exported symbol, or null.
void* FindSharedSymbol(void* library, const char* name);

}  // namespace Platform
