#include "ui/tools/edgs_EdgeSoftnessTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Blur Size:", "Quality:", "Center X:", "Y:", "Radius:", "Spread:"};
}

EdgeSoftnessTool::EdgeSoftnessTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'edgs') { displayName = "Edge Softness"; }

void EdgeSoftnessTool::DeclareParameters() {
    DeleteAll();
    HandleRows::AddLog(*this, "Blur Size:", 0.1, 100, 3, 400, 0.250376, 2.50376);
    HandleRows::AddQuality(*this);
    HandleRows::AddSpot(*this, 201, 0.5, false);
}

const char* EdgeSoftnessTool::ParameterLabel(int index) const { return index >= 0 && index < 6 ? kLabels[index] : ""; }

DoubleParameter* EdgeSoftnessTool::OverlayParameter(int handle) const { return HandleRows::Component(*this, 2, handle, false); }

void EdgeSoftnessTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0: layout.first = 0, layout.last = 1, layout.height = 48, layout.rowHeight = 16; break;
    default: layout.first = 2, layout.last = 5, layout.height = 64, layout.rowHeight = 16; break;
    }
}

void EdgeSoftnessTool::LayoutGroup(int group, ControlPane* subGroup) {
    switch (group) {
    case 0: ToolControl::LayoutGroup(group, subGroup); break;
    default: HandleRows::LayoutSpotRows(*this, subGroup); break;
    }
}
