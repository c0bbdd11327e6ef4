#include "ui/tools/shfl_ShadowFillTool.h"

#include "ui/tools/ToolPanelRules.h"

ShadowFillTool::ShadowFillTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'shfl') {
    displayName = "Fill Light";
}

void ShadowFillTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, "Fill:", "%", 0, 100, 0, 2, 101, 1, 5, true);
    AddColorControl(false, 1, 1, 1);
}

const char* ShadowFillTool::ParameterLabel(int index) const { return index == 0 ? "Fill:" : ""; }
const char* ShadowFillTool::ParameterHelp(int) const { return nullptr; }

void ShadowFillTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolPanel::DescribeValuesAndColor(*this, group, layout, 1, 33, "Light Color");
}

void ShadowFillTool::LayoutGroup(int group, ControlPane* subGroup) {
    ToolPanel::LayoutValuesAndColor(*this, group, subGroup, false);
}
