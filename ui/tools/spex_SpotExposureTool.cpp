#include "ui/tools/spex_SpotExposureTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Stops:", "Center X:", "Y:", "Radius:", "Spread:", "Falloff:", "Strength:", "Red:", "Green:", "Blue:"};
}

SpotExposureTool::SpotExposureTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'spex') { displayName = "Spot Exposure"; }

void SpotExposureTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, "Stops:", "", -16, 16, 0, 2, 321, 0.1, 0.5);
    HandleRows::AddSpot(*this, 1001, 0.5, true);
    ToolPanel::AddDouble(*this, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5, true);
    AddColorControl(false, 1, 1, 1);
}

const char* SpotExposureTool::ParameterLabel(int index) const { return index >= 0 && index < 10 ? kLabels[index] : ""; }

const char* SpotExposureTool::ParameterHelp(int index) const {
    return index == 0 ? ToolPanel::kExposureCompensationHelp : nullptr;
}

DoubleParameter* SpotExposureTool::OverlayParameter(int handle) const { return HandleRows::Component(*this, 1, handle, false); }

void SpotExposureTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0: layout.first = 0, layout.last = 0, layout.height = 32, layout.rowHeight = 16; break;
    case 1: layout.first = 1, layout.last = 5, layout.height = 80, layout.rowHeight = 16; break;
    default: layout.first = 7, layout.last = 9, layout.height = 190, layout.title = "Color Balance"; break;
    }
}

void SpotExposureTool::LayoutGroup(int group, ControlPane* subGroup) {
    switch (group) {
    case 0: ToolControl::LayoutGroup(group, subGroup); break;
    case 1: HandleRows::LayoutSpotRows(*this, subGroup); break;
    default: AddColorPicker(subGroup, false, 0, 0, 1); break;
    }
}
