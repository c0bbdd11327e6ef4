#include "ui/tools/fill_FillLightTool.h"

#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Shadow:", "Light Exposure:"};
}

FillLightTool::FillLightTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'fill') {
    displayName = "Fill Light";
}

void FillLightTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "", 0, 1, 0.4, 3, 201, 0.005, 0.025);
    ToolPanel::AddDouble(*this, kLabels[1], "", -10, 10, 0, 2, 201, 0.1, 0.5);
    AddColorControl(true, 1, 1, 1);
}

const char* FillLightTool::ParameterLabel(int index) const { return index >= 0 && index < 2 ? kLabels[index] : ""; }
const char* FillLightTool::ParameterHelp(int) const { return nullptr; }

void FillLightTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolPanel::DescribeValuesAndColor(*this, group, layout, 2, 50, "Light Color");
}

void FillLightTool::LayoutGroup(int group, ControlPane* subGroup) { ToolPanel::LayoutValuesAndColor(*this, group, subGroup, true); }
