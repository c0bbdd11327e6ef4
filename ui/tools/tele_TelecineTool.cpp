// 'tele' Telecine Net: panel.
#include "ui/tools/tele_TelecineTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Size:", "Strength:", "Exposure Compensation:"};
}

TelecineTool::TelecineTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'tele') { displayName = "Telecine Net"; }

void TelecineTool::DeclareParameters() {
    DeleteAll();
    PanelKit::AddLog(*this, kLabels[0], "%", 0.1, 100, 5, 2);
    ToolPanel::AddDouble(*this, kLabels[1], "%", 0, 100, 75, 1, 101, 1, 5, true);
    PanelKit::AddExposureCompensation(*this, 1);
}

const char* TelecineTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 3, index); }
const char* TelecineTool::ParameterHelp(int index) const { return PanelKit::RowTwoHelp(index); }
