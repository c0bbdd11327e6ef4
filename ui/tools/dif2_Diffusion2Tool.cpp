// 'dif2' Diffusion, second panel: no highlight bias, and a grade far past 6.
#include "ui/tools/dif2_Diffusion2Tool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Size:", "Grade:", "Glow:", "Highlights Only:", "Exposure Compensation:", "Red:", "Green:", "Blue:"};
}

Diffusion2Tool::Diffusion2Tool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'dif2') { displayName = "Diffusion"; }

void Diffusion2Tool::DeclareParameters() {
    DeleteAll();
    PanelKit::AddLog(*this, kLabels[0], "%", 0.1, 200, 30, 2);
    ToolPanel::AddDouble(*this, kLabels[1], "", 0, 9999.9, 3, 2, 100000, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[2], "%", 0, 100, 50, 2, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[3], "%", 0, 100, 75, 2, 101, 1, 5, true);
    PanelKit::AddExposureCompensation(*this, 0);
    AddColorControl(false, 1, 1, 1);
}

const char* Diffusion2Tool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 8, index); }
const char* Diffusion2Tool::ParameterHelp(int index) const { return PanelKit::HelpOnRow(4, index); }

void Diffusion2Tool::DescribeLayout(int group, GroupLayout& layout) const {
    if (group == 0) PanelKit::Describe(*this, layout, {0, 4, 96, nullptr, 50, 16});
    else PanelKit::Describe(*this, layout, {5, 7, 190, "Color"});
}

void Diffusion2Tool::LayoutGroup(int group, ControlPane* subGroup) { PanelKit::LayoutRowsThenColor(*this, group, subGroup); }
