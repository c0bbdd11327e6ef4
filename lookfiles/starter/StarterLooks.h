#pragma once
#include <istream>
#include <string>
#include <utility>
#include <vector>

#include "core/tools/ToolId.h"

// The looks the program ships with, as described in StarterLooks.txt: each a chain of the system's
// own tools with some values set (the rest at their defaults), in a folder of the library.
struct StarterLook {
    struct Tool {
        ToolId id = 0;
        std::vector<std::pair<int, double>> values;  // index, value
    };
    std::string folder;  // empty: the library's top folder
    std::string name;
    std::vector<Tool> tools;
};

// Reads the description; false with a message naming the line at fault for anything it does not
// understand (an unknown tool, an index the tool does not have, a value that is no number).
bool ParseStarterLooks(std::istream& in, std::vector<StarterLook>& looks, std::string& error);

// Writes each look as "<folder>/<folder of the look>/<name>.vu5" with the look writer (tools and
// strength only, so applying one keeps the user's input and output tools).
bool WriteStarterLooks(const std::vector<StarterLook>& looks, const std::string& folder, std::string& error);
