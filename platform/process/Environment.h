#pragma once
#include <optional>
#include <string>

namespace Platform {

// The variable's value in this process's environment, or nothing when it is unset.
std::optional<std::string> GetEnvironmentVariable(const std::string& name);

// Sets the variable for this process; false when the environment refuses it.
bool SetEnvironmentVariable(const std::string& name, const std::string& value);

}  // namespace Platform
