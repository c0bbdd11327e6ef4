// 'lggn' Lift-Gamma-Gain: panel.
#include "ui/tools/lggn_LiftGammaGainTool.h"

#include "ui/tools/ColorPanelsCommon.h"

namespace {
constexpr const char* kLabels[] = {"Gamma Space:", "Strength:",  "Exposure Compensation:", "Red Lift:", "Green Lift:",
                                   "Blue Lift:",   "Red Gamma:", "Green Gamma:",           "Blue Gamma:", "Red Gain:",
                                   "Green Gain:",  "Blue Gain:"};
constexpr const char* kTitles[] = {nullptr, "Lift", "Gamma", "Gain"};
}  // namespace

LiftGammaGainTool::LiftGammaGainTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'lggn') {
    displayName = "Lift-Gamma-Gain";
}

void LiftGammaGainTool::DeclareParameters() { PanelKit::DeclareGammaGain(*this, kLabels); }
const char* LiftGammaGainTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 12, index); }
const char* LiftGammaGainTool::ParameterHelp(int index) const { return PanelKit::RowTwoHelp(index); }
void LiftGammaGainTool::DescribeLayout(int group, GroupLayout& layout) const {
    PanelKit::DescribeGammaGain(*this, group, layout, kTitles);
}
void LiftGammaGainTool::LayoutGroup(int group, ControlPane* subGroup) { PanelKit::LayoutGammaGain(*this, group, subGroup, kLabels); }
