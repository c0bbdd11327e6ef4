#include "ui/tools/lift_PerceptualLiftTool.h"

#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Gamma:", "Exposure Compensation:"};
}

PerceptualLiftTool::PerceptualLiftTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'lift') {
    displayName = "Crush";
}

void PerceptualLiftTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "", 0.5, 10, 2.5, 2, 381, 0.025, 0.125);
    ToolPanel::AddDouble(*this, kLabels[1], "", -16, 16, 0, 2, 321, 0.1, 0.5);
    AddColorControl(true, 1, 1, 1);
}

const char* PerceptualLiftTool::ParameterLabel(int index) const { return index >= 0 && index < 2 ? kLabels[index] : ""; }
const char* PerceptualLiftTool::ParameterHelp(int index) const {
    return index == 1 ? ToolPanel::kExposureCompensationHelp : nullptr;
}

void PerceptualLiftTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolPanel::DescribeValuesAndColor(*this, group, layout, 2, 50, "Color");
}

void PerceptualLiftTool::LayoutGroup(int group, ControlPane* subGroup) {
    ToolPanel::LayoutValuesAndColor(*this, group, subGroup, true);
}
