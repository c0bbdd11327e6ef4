#include "ui/tools/ashl_AutoShoulderTool.h"

#include "ui/tools/ToolPanelRules.h"

AutoShoulderTool::AutoShoulderTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'ashl') {
    displayName = "Auto Shoulder";
}

void AutoShoulderTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, "Strength:", "%", 0, 100, 100, 2, 101, 1, 5, true);
}

const char* AutoShoulderTool::ParameterLabel(int index) const { return index == 0 ? "Strength:" : ""; }
const char* AutoShoulderTool::ParameterHelp(int) const { return nullptr; }
