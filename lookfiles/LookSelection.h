#pragma once
#include <cstdint>

// The look the editor shows as selected: entry index of category (both at least 0), the untitled
// look (-2, -2, named "Untitled Look"), or none (any other negative pair; (-1, -1) at start).
struct LookSelection {
    int32_t category = -1;
    int32_t index = -1;

    static constexpr int32_t kUntitled = -2;
    static constexpr const char* kUntitledName = "Untitled Look";

    // The one selection of the process; the library, the panels and the undo actions share it.
    static LookSelection& Current();
};
