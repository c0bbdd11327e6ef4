// '3wcc' 3-Way Color Corrector: panel.
#include "ui/tools/3wcc_ThreeWayCCTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Shadow:",          "Midtone:",       "Highlight:",    "Strength:",
                                   "Red Shadow:",      "Green Shadow:",  "Blue Shadow:",  "Red Midtone:",
                                   "Green Midtone:",   "Blue Midtone:",  "Red Highlight:", "Green Highlight:",
                                   "Blue Highlight:"};
constexpr const char* kTitles[] = {"Threshold", "Shadow Color", "Midtone Color", "Highlight Color"};
}  // namespace

ThreeWayCCTool::ThreeWayCCTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, '3wcc') {
    displayName = "3-Way Color Corrector";
}

void ThreeWayCCTool::DeclareParameters() {
    DeleteAll();
    const double thresholds[] = {0.3, 0.2, 0.15};
    for (int i = 0; i < 3; ++i) ToolPanel::AddDouble(*this, kLabels[i], "", 0, 99.999, thresholds[i], 3, 10001, 0.01, 0.1);
    ToolPanel::AddDouble(*this, kLabels[3], "%", 0, 100, 100, 1, 101, 1, 5, true);
    for (int i = 0; i < 9; ++i) PanelKit::AddColorComponent(*this, kLabels[4 + i], i % 3, true, 1);
    PanelKit::AddBool(*this, "ShowMask", false);
}

const char* ThreeWayCCTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 13, index); }

void ThreeWayCCTool::DescribeLayout(int group, GroupLayout& layout) const {
    if (group == 0) PanelKit::Describe(*this, layout, {0, 3, 80, kTitles[0], 50, 16});
    else PanelKit::Describe(*this, layout, {1 + 3 * group, 3 + 3 * group, 150, kTitles[group]});
}

void ThreeWayCCTool::LayoutGroup(int group, ControlPane* subGroup) {
    if (group == 0) {
        PanelKit::AddShowMask(*this, subGroup, "ShowMask");
        ToolControl::LayoutGroup(group, subGroup);
    } else {
        PanelKit::LayoutCorrectorGroup(*this, group, subGroup, kLabels, 4, 1);
    }
}
