// 'mono' Black & White: panel.
#include "ui/tools/mono_MonochromeTool.h"

#include "ui/tools/ColorPanelsCommon.h"

namespace {
constexpr const char* kLabels[] = {"Red Component:", "Green Component:", "Blue Component:"};
}

MonochromeTool::MonochromeTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'mono') {
    displayName = "Black & White";
}

void MonochromeTool::DeclareParameters() {
    DeleteAll();
    AddColorControl(false, 0.2126, 0.7152, 0.0722);
}

const char* MonochromeTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 3, index); }

void MonochromeTool::DescribeLayout(int, GroupLayout& layout) const {
    PanelKit::Describe(*this, layout, {0, 2, 190, "Component Balance"});
}

void MonochromeTool::LayoutGroup(int group, ControlPane* subGroup) {
    if (group == 0) AddColorPicker(subGroup, false, 0, 0, 0);
    else ToolControl::LayoutGroup(group, subGroup);
}
