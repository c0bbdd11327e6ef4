#include "ui/tools/ssfl_SpotShadowFillTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Fill:", "Center X:", "Y:", "Radius:", "Spread:", "Falloff:", "Strength:", "Red:", "Green:", "Blue:"};
}

SpotShadowFillTool::SpotShadowFillTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'ssfl') { displayName = "Spot Fill"; }

void SpotShadowFillTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, "Fill:", "%", 0, 100, 0, 2, 101, 1, 5, true);
    HandleRows::AddSpot(*this, 1001, 0.5, true);
    ToolPanel::AddDouble(*this, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5, true);
    AddColorControl(false, 1, 1, 1);
}

const char* SpotShadowFillTool::ParameterLabel(int index) const { return index >= 0 && index < 10 ? kLabels[index] : ""; }

DoubleParameter* SpotShadowFillTool::OverlayParameter(int handle) const { return HandleRows::Component(*this, 1, handle, false); }

void SpotShadowFillTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0: layout.first = 0, layout.last = 0, layout.height = 32, layout.rowHeight = 16; break;
    case 1: layout.first = 1, layout.last = 5, layout.height = 80, layout.rowHeight = 16; break;
    default: layout.first = 7, layout.last = 9, layout.height = 190, layout.title = "Light Color"; break;
    }
}

void SpotShadowFillTool::LayoutGroup(int group, ControlPane* subGroup) {
    switch (group) {
    case 0: ToolControl::LayoutGroup(group, subGroup); break;
    case 1: HandleRows::LayoutSpotRows(*this, subGroup); break;
    default: AddColorPicker(subGroup, false, 0, 0, 0); break;
    }
}
