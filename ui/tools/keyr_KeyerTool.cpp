// 'keyr' Keyer: panel.
#include "ui/tools/keyr_KeyerTool.h"

#include "ui/tools/ColorPanelsCommon.h"
#include "ui/tools/ToolPanelRules.h"

namespace {
constexpr const char* kLabels[] = {"Hue:",        "Hue Range -:", "Hue Range +:", "Hue Soft -:",  "Hue Soft +:",
                                   "Sat:",        "Sat Range -:", "Sat Range +:", "Sat Soft -:",  "Sat Soft +:",
                                   "Lum:",        "Lum Range -:", "Lum Range +:", "Lum Soft -:",  "Lum Soft +:",
                                   "Source:",     "Black Clip:",  "White Clip:",  "Blur:",        "Show Key:",
                                   "Color Model:", "Disable Hue:", "Disable Sat:", "Disable Lum:", "Invert:"};
constexpr const char* kNames[] = {"Hue", "HueNegRange", "HuePosRange", "HueNegSoft", "HuePosSoft",
                                  "Sat", "SatNegRange", "SatPosRange", "SatNegSoft", "SatPosSoft",
                                  "Lum", "LumNegRange", "LumPosRange", "LumNegSoft", "LumPosSoft"};
}  // namespace

KeyerTool::KeyerTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'keyr') { displayName = "Keyer"; }

void KeyerTool::DeclareParameters() {
    DeleteAll();
    ToolPanel::AddDouble(*this, kNames[0], "", 0, 1, 0.1, 4, 1001, 0.001, 0.005);
    ToolPanel::AddDouble(*this, kNames[1], "", 0, 0.5, 0.05, 4, 501, 0.001, 0.005);
    ToolPanel::AddDouble(*this, kNames[2], "", 0, 0.5, 0.05, 4, 501, 0.001, 0.005);
    ToolPanel::AddDouble(*this, kNames[3], "", 0, 1, 0.2, 4, 1001, 0.001, 0.005);
    ToolPanel::AddDouble(*this, kNames[4], "", 0, 1, 0.2, 4, 1001, 0.001, 0.005);
    // Saturation and lightness: centre, range either side, softness either side.
    const double defaults[] = {0.5, 0.3, 0.3, 0.2, 0.2};
    for (int i = 5; i < 15; ++i) ToolPanel::AddDouble(*this, kNames[i], "", 0, 1, defaults[(i - 5) % 5], 3, 201, 0.005, 0.025);
    // Source and colour model are choices kept as real values, shown whole.
    ToolPanel::AddDouble(*this, kLabels[15], "", 0, 10, 0, 0, 321, 0.03125, 0.15625);
    ToolPanel::AddDouble(*this, kLabels[16], "", 0, 0.99, 0, 3, 397, 0.0025, 0.0125);
    ToolPanel::AddDouble(*this, kLabels[17], "", 0.01, 1, 1, 3, 397, 0.0025, 0.0125);
    ToolPanel::AddDouble(*this, kLabels[18], "", 0, 100, 0, 1, 201, 0.5, 2.5);
    PanelKit::AddBool(*this, kLabels[19], true);
    ToolPanel::AddDouble(*this, kLabels[20], "", 0, 1, 0, 0, 257, 0.00390625, 0.01953125);
    for (int i = 21; i < 25; ++i) PanelKit::AddBool(*this, kLabels[i], false);
}

const char* KeyerTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 25, index); }

void KeyerTool::DescribeLayout(int, GroupLayout& layout) const {
    PanelKit::Describe(*this, layout, {0, Count() - 1, 17 * Count() + 16, nullptr, 60, 16, 27});
}
