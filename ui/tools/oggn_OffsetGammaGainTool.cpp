// 'oggn' Offset-Gamma-Gain: panel.
#include "ui/tools/oggn_OffsetGammaGainTool.h"

#include "ui/tools/ColorPanelsCommon.h"

namespace {
constexpr const char* kLabels[] = {"Gamma Space:", "Strength:",  "Exposure Compensation:", "Red Offset:", "Green Offset:",
                                   "Blue Offset:",   "Red Gamma:", "Green Gamma:",           "Blue Gamma:", "Red Gain:",
                                   "Green Gain:",  "Blue Gain:"};
constexpr const char* kTitles[] = {nullptr, "Offset", "Gamma", "Gain"};
}  // namespace

OffsetGammaGainTool::OffsetGammaGainTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'oggn') {
    displayName = "Offset-Gamma-Gain";
}

void OffsetGammaGainTool::DeclareParameters() { PanelKit::DeclareGammaGain(*this, kLabels); }
const char* OffsetGammaGainTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 12, index); }
const char* OffsetGammaGainTool::ParameterHelp(int index) const { return PanelKit::RowTwoHelp(index); }
void OffsetGammaGainTool::DescribeLayout(int group, GroupLayout& layout) const {
    PanelKit::DescribeGammaGain(*this, group, layout, kTitles);
}
void OffsetGammaGainTool::LayoutGroup(int group, ControlPane* subGroup) { PanelKit::LayoutGammaGain(*this, group, subGroup, kLabels); }
