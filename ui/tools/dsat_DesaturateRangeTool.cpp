// 'dsat' Ranged Saturation: panel.
#include "ui/tools/dsat_DesaturateRangeTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
// The saturation and the threshold rows carry the same labels; their parameter names differ.
constexpr const char* kLabels[] = {"Shadow:", "Midtone:", "Highlight:", "Shadow:", "Midtone:", "Highlight:", "Exposure Compensation:"};
constexpr const char* kNames[] = {"ShadowSat", "MidSat", "HighSat", "ShadowThresh", "MidThresh", "HighThresh"};
}  // namespace

DesaturateRangeTool::DesaturateRangeTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'dsat') {
    displayName = "Ranged Saturation";
}

void DesaturateRangeTool::DeclareParameters() {
    DeleteAll();
    for (int i = 0; i < 3; ++i) ToolPanel::AddDouble(*this, kNames[i], "%", 0, 9999.9, 100, 1, 10001, 0.99999, 4.99995);
    const double thresholds[] = {0.3, 0.2, 0.15};
    for (int i = 0; i < 3; ++i) ToolPanel::AddDouble(*this, kNames[3 + i], "", 0, 9999.9, thresholds[i], 3, 999991, 0.01, 0.05);
    PanelKit::AddExposureCompensation(*this, 0);
    AddColorControl(false, 0.3086, 0.6094, 0.082);
    PanelKit::AddBool(*this, "ShowMask", false);
}

const char* DesaturateRangeTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 7, index); }
const char* DesaturateRangeTool::ParameterHelp(int index) const { return PanelKit::HelpOnRow(6, index); }

void DesaturateRangeTool::DescribeLayout(int group, GroupLayout& layout) const {
    switch (group) {
    case 0: PanelKit::Describe(*this, layout, {0, 2, 67, "Saturation", 60, 17, 32}); break;
    case 1: PanelKit::Describe(*this, layout, {3, 5, 67, "Threshold", 60, 17, 32}); break;
    case 2: PanelKit::Describe(*this, layout, {6, 6, 33}); break;
    default: PanelKit::Describe(*this, layout, {7, 9, 190, "Component Balance"}); break;
    }
}

void DesaturateRangeTool::LayoutGroup(int group, ControlPane* subGroup) {
    if (group == 3) {
        AddColorPicker(subGroup, false, 0, 0, 0);
        return;
    }
    if (group == 1) PanelKit::AddShowMask(*this, subGroup, "ShowMask");
    ToolControl::LayoutGroup(group, subGroup);
}
