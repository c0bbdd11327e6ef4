#include "ui/tools/dflr_DeflareTool.h"

#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Size:", "Strength:", "Exposure Compensation:"};
}

DeflareTool::DeflareTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'dflr') { displayName = "Deflare"; }

void DeflareTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "%", 0, 100, 50, 1, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[1], "%", 0, 100, 5, 2, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[2], "", -16, 16, 0, 2, 321, 0.1, 0.5);
}

const char* DeflareTool::ParameterLabel(int index) const { return index >= 0 && index < 3 ? kLabels[index] : ""; }
const char* DeflareTool::ParameterHelp(int index) const { return index == 2 ? ToolPanel::kExposureCompensationHelp : nullptr; }
