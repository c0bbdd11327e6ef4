// 'huer' Hue Rotation: panel.
#include "ui/tools/huer_HueTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

HueTool::HueTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'huer') { displayName = "Hue Rotation"; }

void HueTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, "Offset:", "", -180, 180, 0, 1, 361, 1, 5);
}

const char* HueTool::ParameterLabel(int index) const { return index == 0 ? "Offset:" : ""; }

void HueTool::DescribeLayout(int, GroupLayout& layout) const { PanelKit::Describe(*this, layout, {0, 0, 33, nullptr, 60, 17, 32}); }
