#include "ui/tools/grad_GradientTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"X1:", "Y1:", "X2:", "Y2:", "Falloff:", "Strength:", "Exposure Compensation:", "Red:", "Green:", "Blue:"};
}

GradientTool::GradientTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'grad') { displayName = "Gradient"; }

void GradientTool::DeclareParameters() {
    DeleteAll();
    HandleRows::AddLinePoints(*this);
    ToolPanel::AddDouble(*this, "Falloff:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025);
    ToolPanel::AddDouble(*this, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, "Exposure Compensation:", "", -16, 16, 0, 2, 321, 0.1, 0.5);
    AddColorControl(false, 0.5, 0.3, 0.05);
}

const char* GradientTool::ParameterLabel(int index) const { return index >= 0 && index < 10 ? kLabels[index] : ""; }

const char* GradientTool::ParameterHelp(int index) const {
    return index == 6 ? ToolPanel::kExposureCompensationHelp : nullptr;
}

DoubleParameter* GradientTool::OverlayParameter(int handle) const { return HandleRows::Component(*this, 0, handle, false); }

void GradientTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0: layout.first = 0, layout.last = 6, layout.height = 96, layout.rowHeight = 16; break;
    default: layout.first = 7, layout.last = 9, layout.height = 190, layout.title = "Color"; break;
    }
}

void GradientTool::LayoutGroup(int group, ControlPane* subGroup) {
    switch (group) {
    case 0: HandleRows::LayoutColumnRows(*this, subGroup, 2, false); break;
    default: AddColorPicker(subGroup, false, 0, 0, 0); break;
    }
}
