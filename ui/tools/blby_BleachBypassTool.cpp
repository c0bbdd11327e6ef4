// 'blby' Print Bleach Bypass: panel.
#include "ui/tools/blby_BleachBypassTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Silver Retention:", "Exposure Compensation:"};
}

BleachBypassTool::BleachBypassTool(ControlPane* parent, const Rect& rect, ToolId id, const char* name) : ToolControl(parent, rect, id) {
    displayName = name;
}

void BleachBypassTool::DeclareParameters() { DeclareWithExposure(1); }

void BleachBypassTool::DeclareWithExposure(double exposure) {
    DeleteAll();
    ToolPanel::AddDouble(*this, kLabels[0], "%", 0, 100, 50, 1, 101, 1, 5, true);
    PanelKit::AddExposureCompensation(*this, exposure);
}

const char* BleachBypassTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 2, index); }
const char* BleachBypassTool::ParameterHelp(int index) const { return PanelKit::RowOneHelp(index); }
