// 'cont' Contrast: panel.
#include "ui/tools/cont_ContrastTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Contrast:", "Pivot:", "Exposure Compensation:"};
}

ContrastTool::ContrastTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'cont') { displayName = "Contrast"; }

void ContrastTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "", -5, 5, 0, 3, 1001, 0.01, 0.05);
    PanelKit::AddLog(*this, kLabels[1], "", 0.001, 10, 0.18, 3);
    PanelKit::AddExposureCompensation(*this, 0);
}

const char* ContrastTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 3, index); }
const char* ContrastTool::ParameterHelp(int index) const { return PanelKit::RowTwoHelp(index); }
