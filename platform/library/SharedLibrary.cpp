#include "platform/library/SharedLibrary.h"

#include <dlfcn.h>

namespace Platform {

void* OpenSharedLibrary(const std::string& pathOrName) {
    if (pathOrName.empty()) return nullptr;
    return dlopen(pathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSharedSymbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

}  // namespace Platform
