#include "ui/tools/spfi_SpotFillTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Shadow:", "Light Exposure:", "Center X:", "Y:", "Radius:", "Spread:", "Falloff:", "Strength:", "Red:", "Green:", "Blue:"};
}

SpotFillTool::SpotFillTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'spfi') { displayName = "Spot Fill"; }

void SpotFillTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, "Shadow:", "", 0, 1, 0.4, 3, 201, 0.005, 0.025);
    ToolPanel::AddDouble(*this, "Light Exposure:", "", -10, 10, 0, 2, 201, 0.1, 0.5);
    HandleRows::AddSpot(*this, 1001, 0.5, true);
    ToolPanel::AddDouble(*this, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5, true);
    AddColorControl(true, 1, 1, 1);
}

const char* SpotFillTool::ParameterLabel(int index) const { return index >= 0 && index < 11 ? kLabels[index] : ""; }

DoubleParameter* SpotFillTool::OverlayParameter(int handle) const { return HandleRows::Component(*this, 2, handle, false); }

void SpotFillTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0: layout.first = 0, layout.last = 1, layout.height = 48, layout.rowHeight = 16; break;
    case 1: layout.first = 2, layout.last = 6, layout.height = 80, layout.rowHeight = 16; break;
    default: layout.first = 8, layout.last = 10, layout.height = 190, layout.title = "Light Color"; break;
    }
}

void SpotFillTool::LayoutGroup(int group, ControlPane* subGroup) {
    switch (group) {
    case 0: ToolControl::LayoutGroup(group, subGroup); break;
    case 1: HandleRows::LayoutSpotRows(*this, subGroup); break;
    default: AddColorPicker(subGroup, true, 0, 0, 0); break;
    }
}
