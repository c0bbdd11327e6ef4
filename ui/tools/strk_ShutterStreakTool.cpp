#include "ui/tools/strk_ShutterStreakTool.h"

#include "ui/tools/HandleToolRows.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Size:", "Boost:", "Falloff:"};
}

ShutterStreakTool::ShutterStreakTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'strk') {
    displayName = "Shutter Streak";
}

void ShutterStreakTool::DeclareParameters() {
    DeleteAll();
    HandleRows::AddLog(*this, kLabels[0], 1, 500, 75, 360, 1.38997, 13.8997);
    ToolPanel::AddDouble(*this, kLabels[1], "", -10, 10, 1, 2, 201, 0.1, 0.5);
    ToolPanel::AddDouble(*this, kLabels[2], "", -2, 2, 0, 2, 1001, 0.004, 0.02);
}

const char* ShutterStreakTool::ParameterLabel(int index) const { return index >= 0 && index < 3 ? kLabels[index] : ""; }
