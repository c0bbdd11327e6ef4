#include "ui/tools/vign_VignetteTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Center X:", "Y:", "Radius:", "Spread:", "Falloff:", "Strength:", "Exposure Compensation:", "Red:", "Green:", "Blue:"};
}

VignetteTool::VignetteTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'vign') { displayName = "Vignette"; }

void VignetteTool::DeclareParameters() {
    DeleteAll();
    HandleRows::AddSpot(*this, 1001, 1.0, true);
    ToolPanel::AddDouble(*this, "Strength:", "%", 0, 100, 75, 1, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, "Exposure Compensation:", "", -16, 16, 0, 2, 321, 0.1, 0.5);
    AddColorControl(true, 0, 0, 0);
}

const char* VignetteTool::ParameterLabel(int index) const { return index >= 0 && index < 10 ? kLabels[index] : ""; }

const char* VignetteTool::ParameterHelp(int index) const {
    return index == 6 ? ToolPanel::kExposureCompensationHelp : nullptr;
}

DoubleParameter* VignetteTool::OverlayParameter(int handle) const { return HandleRows::Component(*this, 0, handle, false); }

void VignetteTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0: layout.first = 0, layout.last = 6, layout.height = 112, layout.rowHeight = 16; break;
    default: layout.first = 7, layout.last = 9, layout.height = 190, layout.title = "Color"; break;
    }
}

void VignetteTool::LayoutGroup(int group, ControlPane* subGroup) {
    switch (group) {
    case 0: HandleRows::LayoutColumnRows(*this, subGroup, 1, true); break;
    default: AddColorPicker(subGroup, true, 0, 0, 0); break;
    }
}
