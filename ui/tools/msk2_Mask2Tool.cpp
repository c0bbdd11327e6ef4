// 'msk2' Mask 2: panel.
#include "ui/tools/msk2_Mask2Tool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Shape:",    "Mode:",     "Invert:", "Center X:",     "Center Y:",
                                   "Radius X:", "Radius Y:", "Angle:",  "Feather Size:", "Feather Bias:"};
}

Mask2Tool::Mask2Tool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'msk2') { displayName = "Mask 2"; }

// The grading tool's last two values are not on the panel and keep their own defaults.
void Mask2Tool::DeclareParameters() {
    DeleteAll();
    PanelKit::AddMaskHead(*this);
    ToolPanel::AddDouble(*this, kLabels[3], "%", -200, 200, 0, 2, 4001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[4], "%", -200, 200, 0, 2, 4001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[5], "", 0, 200, 25, 2, 2001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[6], "", 0, 200, 25, 2, 2001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[7], "", -180, 180, 0, 2, 3601, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[8], "%", 0, 100, 5, 2, 1001, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[9], "%", -100, 100, 0, 2, 2001, 0.1, 0.5);
}

const char* Mask2Tool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 10, index); }
void Mask2Tool::DescribeLayout(int, GroupLayout& layout) const { PanelKit::DescribeMask(*this, layout); }
