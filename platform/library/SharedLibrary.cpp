/*
 * Thin wrappers over the dynamic loader: loading a library, finding a symbol in it, and naming the
 * folder of a loaded binary.
 */
#include "platform/library/SharedLibrary.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace Platform {

void* OpenSharedLibrary(const std::string& pathOrName) {
    if (pathOrName.empty()) return nullptr;
    // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than at first
    // call; RTLD_LOCAL keeps its symbols out of later lookups.
    return dlopen(pathOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSharedSymbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

std::string FolderOfModuleContaining(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname || !info.dli_fname[0]) return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved)) return {};
    const std::string path = resolved;
    const size_t slash = path.rfind('/');
    // A binary in the root gives a slash at index 0 and the folder "/".
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace Platform
