// 'ccon' Color Contrast: panel.
#include "ui/tools/ccon_ColorContrastTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Pivot:", "Exposure Compensation:", "Red:", "Green:", "Blue:"};
}

ColorContrastTool::ColorContrastTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'ccon') {
    displayName = "Color Contrast";
}

void ColorContrastTool::DeclareParameters() {
    DeleteAll();
    PanelKit::AddLog(*this, kLabels[0], "", 0.001, 10, 0.18, 3);
    PanelKit::AddExposureCompensation(*this, 0);
    AddColorControl(true, 1, 1, 1);
}

const char* ColorContrastTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 5, index); }
const char* ColorContrastTool::ParameterHelp(int index) const { return PanelKit::RowOneHelp(index); }

void ColorContrastTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolPanel::DescribeValuesAndColor(*this, group, layout, 2, 50, "Contrast");
}

void ColorContrastTool::LayoutGroup(int group, ControlPane* subGroup) {
    // The contrast colour works in hue, saturation and intensity.
    if (group == 0) ToolControl::LayoutGroup(group, subGroup);
    else AddColorPicker(subGroup, true, 0, 0, 1);
}
