// 'flex' Lightflex: panel.
#include "ui/tools/flex_LightflexTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Boost:", "Exposure Compensation:"};
}

LightflexTool::LightflexTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'flex') { displayName = "Lightflex"; }

void LightflexTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "", -16, 16, -5, 2, 321, 0.1, 0.5);
    PanelKit::AddExposureCompensation(*this, 0);
    AddColorControl(false, 1, 0.7, 0.6);
}

const char* LightflexTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 2, index); }
const char* LightflexTool::ParameterHelp(int index) const { return PanelKit::RowOneHelp(index); }

void LightflexTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolPanel::DescribeValuesAndColor(*this, group, layout, 2, 50, "Color");
}

void LightflexTool::LayoutGroup(int group, ControlPane* subGroup) { ToolPanel::LayoutValuesAndColor(*this, group, subGroup, false); }
