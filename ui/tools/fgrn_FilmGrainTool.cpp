// 'fgrn' Film Grain: panel.
#include "ui/tools/fgrn_FilmGrainTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Color Mode:",         "Amount:",        "Shadow Suppress:", "Shadow Threshold:",
                                   "Highlight Suppress:", "Highlight Threshold:", "Red Softness:", "Green Softness:",
                                   "Blue Softness:"};
}

FilmGrainTool::FilmGrainTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'fgrn') { displayName = "Film Grain"; }

// The grading tool has one value more; the panel leaves it at the tool's own default.
void FilmGrainTool::DeclareParameters() {
    DeleteAll();
    PanelKit::AddBool(*this, kLabels[0], true);
    ToolPanel::AddDouble(*this, kLabels[1], "%", 0, 100, 5, 1, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[2], "%", 0, 100, 0, 1, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[3], "", 0, 9999.9, 0.15, 3, 999991, 0.01, 0.05);
    ToolPanel::AddDouble(*this, kLabels[4], "%", 0, 100, 0, 1, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[5], "", 0, 9999.9, 0.5, 3, 999991, 0.01, 0.05);
    for (int i = 6; i < 9; ++i) ToolPanel::AddDouble(*this, kLabels[i], "%", 0, 100, 10, 1, 101, 1, 5, true);
    AddColorControl(false, 1, 1, 1);
}

const char* FilmGrainTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 9, index); }

void FilmGrainTool::DescribeLayout(int group, GroupLayout& layout) const {
    switch (group) {
    case 0: PanelKit::Describe(*this, layout, {0, 1, 48, nullptr, 50, 16}); break;
    case 1: PanelKit::Describe(*this, layout, {2, 5, 80, nullptr, 50, 16}); break;
    case 2: PanelKit::Describe(*this, layout, {6, 8, 64, nullptr, 50, 16}); break;
    default: PanelKit::Describe(*this, layout, {9, 11, 190, "Component Balance"}); break;
    }
}

void FilmGrainTool::LayoutGroup(int group, ControlPane* subGroup) {
    if (group == 3) AddColorPicker(subGroup, false, 0, 0, 0);
    else ToolControl::LayoutGroup(group, subGroup);
}
