// 'crev' Color Reversal: panel.
#include "ui/tools/crev_ReversalTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

ReversalTool::ReversalTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'crev') { displayName = "Color Reversal"; }

void ReversalTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, "Strength:", "%", 0, 100, 50, 1, 101, 1, 5, true);
    PanelKit::AddExposureCompensation(*this, 0.5);
}

const char* ReversalTool::ParameterLabel(int index) const { return PanelKit::LabelAt(PanelKit::kStrengthLabels, 2, index); }
const char* ReversalTool::ParameterHelp(int index) const { return PanelKit::RowOneHelp(index); }
