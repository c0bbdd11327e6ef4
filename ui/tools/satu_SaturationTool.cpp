// 'satu' Saturation: panel.
#include "ui/tools/satu_SaturationTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Saturation:", "Exposure Compensation:"};
}

SaturationTool::SaturationTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'satu') {
    displayName = "Saturation";
}

void SaturationTool::DeclareParameters() {
    DeleteAll();
    // A plain value with a "%" unit: 100 leaves the saturation as it is, and far more is allowed.
    ToolPanel::AddDouble(*this, kLabels[0], "%", 0, 9999.9, 100, 1, 10001, 0.99999, 4.99995);
    PanelKit::AddExposureCompensation(*this, 0);
    AddColorControl(false, 0.3086, 0.6094, 0.082);
}

const char* SaturationTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 2, index); }
const char* SaturationTool::ParameterHelp(int index) const { return PanelKit::RowOneHelp(index); }

void SaturationTool::DescribeLayout(int group, GroupLayout& layout) const {
    if (group == 0) PanelKit::Describe(*this, layout, {0, 1, 50, nullptr, 60, 17, 32});
    else PanelKit::Describe(*this, layout, {2, 4, 190, "Component Balance"});
}

void SaturationTool::LayoutGroup(int group, ControlPane* subGroup) { ToolPanel::LayoutValuesAndColor(*this, group, subGroup, false); }
