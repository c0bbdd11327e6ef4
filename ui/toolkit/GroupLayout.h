#pragma once
#include <cstdint>

// How one group of a tool's edit panel is laid out: the parameters it holds, its size and the
// parts it shows. A tool fills it; the edit panel builds the group from it.
struct GroupLayout {
    int32_t first = 0, last = 0, width = 200, height = 100;
    const char* title = nullptr;
    uint8_t flags[4] = {1, 1, 0, 1};  // reset button, divider, collapsible, expanded
    int32_t valueWidth = 50, rowHeight = 18, decimalOffset = 25;
};
