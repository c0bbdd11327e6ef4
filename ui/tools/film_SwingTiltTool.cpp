#include "ui/tools/film_SwingTiltTool.h"

#include "ui/panels/EditPanel.h"
#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Blur Size:", "Quality:", "X1:", "Y1:", "X2:", "Y2:", "Center:"};
}

SwingTiltTool::SwingTiltTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'film') { displayName = "Swing-Tilt"; }

void SwingTiltTool::DeclareParameters() {
    DeleteAll();
    HandleRows::AddLog(*this, "Blur Size:", 0.1, 100, 5, 400, 0.250376, 2.50376);
    HandleRows::AddQuality(*this);
    HandleRows::AddLinePoints(*this);
    HandleRows::AddSignedPercent(*this, "Center:", 0, 1001, 0.2, 1);
}

const char* SwingTiltTool::ParameterLabel(int index) const { return index >= 0 && index < 7 ? kLabels[index] : ""; }

DoubleParameter* SwingTiltTool::OverlayParameter(int handle) const { return HandleRows::Component(*this, 2, handle, true); }

void SwingTiltTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0: layout.first = 0, layout.last = 1, layout.height = 48, layout.rowHeight = 16; break;
    default: layout.first = 2, layout.last = 6, layout.height = 80, layout.rowHeight = 16; break;
    }
}

void SwingTiltTool::LayoutGroup(int group, ControlPane* subGroup) {
    switch (group) {
    case 0: ToolControl::LayoutGroup(group, subGroup); break;
    default: HandleRows::LayoutPointRows(*this, subGroup, 0); break;
    }
}
