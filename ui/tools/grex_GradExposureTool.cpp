#include "ui/tools/grex_GradExposureTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Stops:", "X1:", "Y1:", "X2:", "Y2:", "Falloff:", "Strength:", "Red:", "Green:", "Blue:"};
}

GradExposureTool::GradExposureTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'grex') { displayName = "Grad Exposure"; }

void GradExposureTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, "Stops:", "", -16, 16, 0, 2, 321, 0.1, 0.5);
    HandleRows::AddLinePoints(*this);
    ToolPanel::AddDouble(*this, "Falloff:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025);
    ToolPanel::AddDouble(*this, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5, true);
    AddColorControl(false, 1, 1, 1);
}

const char* GradExposureTool::ParameterLabel(int index) const { return index >= 0 && index < 10 ? kLabels[index] : ""; }

const char* GradExposureTool::ParameterHelp(int index) const {
    return index == 0 ? ToolPanel::kExposureCompensationHelp : nullptr;
}

DoubleParameter* GradExposureTool::OverlayParameter(int handle) const { return HandleRows::Component(*this, 1, handle, false); }

void GradExposureTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0: layout.first = 0, layout.last = 0, layout.height = 32, layout.rowHeight = 16; break;
    case 1: layout.first = 1, layout.last = 5, layout.height = 64, layout.rowHeight = 16; break;
    default: layout.first = 7, layout.last = 9, layout.height = 190, layout.title = "Color Balance"; break;
    }
}

void GradExposureTool::LayoutGroup(int group, ControlPane* subGroup) {
    switch (group) {
    case 0: ToolControl::LayoutGroup(group, subGroup); break;
    case 1: HandleRows::LayoutPointRows(*this, subGroup, 22); break;
    default: AddColorPicker(subGroup, false, 0, 0, 0); break;
    }
}
