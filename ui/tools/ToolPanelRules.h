#pragma once
#include "ui/tools/ToolControl.h"

// Pieces several tool panels share.
namespace ToolPanel {

// A DoubleParameter (or PercentParameter when percent) with the positions and steps the tables give.
void AddDouble(ToolControl& tool, const char* name, const char* unit, double minimum, double maximum, double value,
               int decimals, int positions, double small, double large, bool percent = false);

// Two groups: the value rows first..split-1 (no title, the given height) and a colour picker group of
// the three colour components from split on (title, height 190).
void DescribeValuesAndColor(const ToolControl& tool, int group, ToolControl::GroupLayout& layout, int split,
                            int valueHeight, const char* colorTitle);
void LayoutValuesAndColor(ToolControl& tool, int group, ControlPane* subGroup, bool fullRange);

// The help of every row that offsets the light a tool passes on.
inline constexpr const char* kExposureCompensationHelp = "Exposure Compensation";

}  // namespace ToolPanel
