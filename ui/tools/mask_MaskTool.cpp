// 'mask' Mask: panel.
#include "ui/tools/mask_MaskTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Shape:",    "Mode:",     "Invert:",  "Point A x:",   "Point A y:",
                                   "Point B x:", "Point B y:", "Radius:", "Feather Size:", "Feather Direction:"};
}

MaskTool::MaskTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'mask') { displayName = "Mask"; }

// The grading tool's last value is not on the panel and keeps its own default.
void MaskTool::DeclareParameters() {
    DeleteAll();
    PanelKit::AddMaskHead(*this);
    ToolPanel::AddDouble(*this, kLabels[3], "%", -200, 200, 0, 2, 4001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[4], "%", -200, 200, -25, 2, 4001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[5], "%", -200, 200, 0, 2, 4001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[6], "%", -200, 200, 25, 2, 4001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[7], "", 0, 200, 25, 2, 2001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[8], "%", 0, 100, 5, 2, 1001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[9], "%", -100, 100, 0, 2, 2001, 0.1, 0.5);
}

const char* MaskTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 10, index); }
void MaskTool::DescribeLayout(int, GroupLayout& layout) const { PanelKit::DescribeMask(*this, layout); }
