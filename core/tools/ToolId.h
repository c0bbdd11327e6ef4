#pragma once
#include <cstdint>
#include <string>

// A tool kind: four ASCII characters, the first in the most significant byte ('expo' is 0x6578706F).
using ToolId = uint32_t;

// The four characters of an id, for messages and file names.
inline std::string ToolIdText(ToolId id) {
    return {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
            static_cast<char>(id)};
}
