// '2stp' 2-Strip Process: panel.
#include "ui/tools/2stp_TwoStripProcessTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Green Sensitivity:", "Exposure Compensation:"};
}

TwoStripProcessTool::TwoStripProcessTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, '2stp') {
    displayName = "2-Strip Process";
}

void TwoStripProcessTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "%", 0, 100, 50, 2, 101, 1, 5, true);
    PanelKit::AddExposureCompensation(*this, 0);
}

const char* TwoStripProcessTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 2, index); }
const char* TwoStripProcessTool::ParameterHelp(int index) const { return PanelKit::RowOneHelp(index); }
