#include "ui/tools/shol_ShoulderTool.h"

#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Rolloff Start:", "Brightest Value:", "Strength:"};
}

ShoulderTool::ShoulderTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'shol') { displayName = "Shoulder"; }

void ShoulderTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "", 0, 1, 0.2, 3, 201, 0.005, 0.025);
    ToolPanel::AddDouble(*this, kLabels[1], "", 0, 9999.9, 2, 3, 999991, 0.01, 0.05);
    ToolPanel::AddDouble(*this, kLabels[2], "%", 0, 100, 100, 2, 101, 1, 5, true);
}

const char* ShoulderTool::ParameterLabel(int index) const { return index >= 0 && index < 3 ? kLabels[index] : ""; }
const char* ShoulderTool::ParameterHelp(int) const { return nullptr; }
