// 'intr' Intermediate: panel.
#include "ui/tools/intr_IntermediateTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Target:", "Function:", "Amount:"};
}

IntermediateTool::IntermediateTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'intr') {
    displayName = "Intermediate";
}

void IntermediateTool::DeclareParameters() {
    DeleteAll();
    // Target and function are choices kept as real values, shown whole.
    ToolPanel::AddDouble(*this, kLabels[0], "", 0, 2, 0, 0, 257, 0.0078125, 0.0390625);
    ToolPanel::AddDouble(*this, kLabels[1], "", 0, 2, 0, 0, 257, 0.0078125, 0.0390625);
    ToolPanel::AddDouble(*this, kLabels[2], "", 0, 1, 0, 2, 321, 0.003125, 0.015625);
}

const char* IntermediateTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 3, index); }
