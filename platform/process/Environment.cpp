/*
 * Reads and sets variables of this process's environment.
 */
#include "platform/process/Environment.h"

#include <cstdlib>

namespace Platform {

std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

bool SetEnvironmentVariable(const std::string& name, const std::string& value) {
    // The overwrite flag 1 replaces a value already set.
    return setenv(name.c_str(), value.c_str(), 1) == 0;
}

}  // namespace Platform
