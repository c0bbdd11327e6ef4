#pragma once
// The rows and groups of a tool panel as its table gives them, and the check of a made panel
// against them.
#include "core/tools/ToolId.h"

#include <vector>

namespace PanelTable {

enum Kind { kDouble, kPercent, kColor, kSigned, kLog, kBool, kList, kInteger };

struct Row {
    const char* label;  // "" for colour components without a label
    const char* name;
    Kind kind;
    double min, max, def;
    int decimals;
    const char* unit;
    int positions;
    double small, large;
    int component = -1;
    std::vector<const char*> items = {};
};

struct Group {
    int first, last, height;
    const char* title;
    int valueWidth = 50, rowHeight = 17, decimalOffset = 22;
};

struct PanelCase {
    ToolId id;
    const char* displayName;
    const char* shortName;
    std::vector<Row> rows;
    std::vector<Group> groups;
    int unedited = 0;  // grading values past the panel's last row
};

// Makes the panel by its id and checks names, rows, values and groups against the case.
void CheckPanel(const PanelCase& c);

}  // namespace PanelTable
