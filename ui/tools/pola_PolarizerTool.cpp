#include "ui/tools/pola_PolarizerTool.h"

#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Tint:", "Strength:", "Exposure Compensation:"};
}

PolarizerTool::PolarizerTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'pola') {
    displayName = "Sky Filter";
}

void PolarizerTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "%", 0, 100, 50, 1, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[1], "%", 0, 100, 50, 1, 101, 1, 5, true);
    ToolPanel::AddDouble(*this, kLabels[2], "", -16, 16, 0, 2, 321, 0.1, 0.5);
}

const char* PolarizerTool::ParameterLabel(int index) const { return index >= 0 && index < 3 ? kLabels[index] : ""; }
const char* PolarizerTool::ParameterHelp(int index) const {
    return index == 2 ? ToolPanel::kExposureCompensationHelp : nullptr;
}
