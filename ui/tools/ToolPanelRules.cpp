/*
 * Helpers shared by several tool panels. AddDouble chooses the parameter class from the percent
 * flag and adds the result to the tool. The two ValuesAndColor functions split a panel at a
 * caller-given row: value rows come first, then a colour picker group.
 */
#include "ui/tools/ToolPanelRules.h"

#include "app/model/DoubleParameter.h"
#include "app/model/PercentParameter.h"

namespace ToolPanel {

void AddDouble(ToolControl& tool, const char* name, const char* unit, double minimum, double maximum, double value,
               int decimals, int positions, double small, double large, bool percent) {
    if (percent) tool.Add(new PercentParameter(&tool, name, unit, minimum, maximum, value, decimals, positions, small, large));
    else tool.Add(new DoubleParameter(&tool, name, unit, minimum, maximum, value, decimals, positions, small, large));
}

void DescribeValuesAndColor(const ToolControl& tool, int group, ToolControl::GroupLayout& layout, int split, int valueHeight,
                            const char* colorTitle) {
    // Starting from the base description keeps every field not overridden below as the base set
    // it.
    tool.ToolControl::DescribeLayout(group, layout);
    if (group == 0) {
        layout.first = 0;
        layout.last = split - 1;
        layout.height = valueHeight;
    } else {
        layout.first = split;
        // The colour group covers three rows from split on; with split 6 it spans rows 6 to 8.
        layout.last = split + 2;
        layout.height = 190;
        layout.title = colorTitle;
    }
}

void LayoutValuesAndColor(ToolControl& tool, int group, ControlPane* subGroup, bool fullRange) {
    // Group 0 gets the ordinary row layout; any other group becomes a colour picker instead of
    // rows.
    if (group == 0) tool.ToolControl::LayoutGroup(group, subGroup);
    else tool.AddColorPicker(subGroup, fullRange, 0, 0, 0);
}

}  // namespace ToolPanel
