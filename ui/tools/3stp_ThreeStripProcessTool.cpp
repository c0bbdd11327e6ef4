// '3stp' 3-Strip Process: panel.
#include "ui/tools/3stp_ThreeStripProcessTool.h"

#include "ui/tools/ColorPanelsCommon.h"

ThreeStripProcessTool::ThreeStripProcessTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, '3stp') {
    displayName = "3-Strip Process";
}

void ThreeStripProcessTool::DeclareParameters() {
    DeleteAll();
    PanelKit::AddSigned(*this, "Strength:", "%", -100, 100, 10, 2, 201, 1, 5);
    PanelKit::AddExposureCompensation(*this, 0);
}

const char* ThreeStripProcessTool::ParameterLabel(int index) const { return PanelKit::LabelAt(PanelKit::kStrengthLabels, 2, index); }
const char* ThreeStripProcessTool::ParameterHelp(int index) const { return PanelKit::RowOneHelp(index); }

void ThreeStripProcessTool::DescribeLayout(int, GroupLayout& layout) const {
    PanelKit::Describe(*this, layout, {0, 1, 50, nullptr, 55, 17, 27});
}
