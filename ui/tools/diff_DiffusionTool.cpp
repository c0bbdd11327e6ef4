// 'diff' Diffusion: panel.
#include "ui/tools/diff_DiffusionTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Size:",           "Grade:",  "Glow:",  "Highlights Only:", "Highlight Bias:",
                                   "Exposure Compensation:", "Red:", "Green:", "Blue:"};
}

DiffusionTool::DiffusionTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'diff') { displayName = "Diffusion"; }

void DiffusionTool::DeclareParameters() {
    DeleteAll();
    PanelKit::AddLog(*this, kLabels[0], "%", 0.1, 200, 30, 2);
    ToolPanel::AddDouble(*this, kLabels[1], "", 0, 6, 3, 2, 241, 0.025, 0.125);
    ToolPanel::AddDouble(*this, kLabels[2], "%", 0, 100, 50, 2, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[3], "%", 0, 100, 75, 2, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[4], "", -5, 1, 0, 3, 1001, 0.006, 0.03);
    PanelKit::AddExposureCompensation(*this, 0);
    AddColorControl(false, 1, 1, 1);
}

const char* DiffusionTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 9, index); }
const char* DiffusionTool::ParameterHelp(int index) const { return PanelKit::HelpOnRow(5, index); }

void DiffusionTool::DescribeLayout(int group, GroupLayout& layout) const {
    if (group == 0) PanelKit::Describe(*this, layout, {0, 5, 112, nullptr, 50, 16});
    else PanelKit::Describe(*this, layout, {6, 8, 190, "Color"});
}

void DiffusionTool::LayoutGroup(int group, ControlPane* subGroup) { PanelKit::LayoutRowsThenColor(*this, group, subGroup); }
