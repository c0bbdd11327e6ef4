#pragma once
#include <string>

namespace Platform {

// Loads a shared library: by full path when the text holds a '/', else through the system's search
// (which never includes the current directory). Null when it cannot be loaded. Never unloaded here.
void* OpenSharedLibrary(const std::string& pathOrName);

// The address of an exported symbol, or null.
void* FindSharedSymbol(void* library, const char* name);

// The absolute folder of the loaded binary that holds the address; empty when unknown. A binary
// loaded by a relative name is resolved against the current directory, so ask while it is loading.
std::string FolderOfModuleContaining(const void* address);

}  // namespace Platform
