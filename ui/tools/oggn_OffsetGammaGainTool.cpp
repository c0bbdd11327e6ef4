// 'oggn' Offset-Gamma-Gain: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Gamma Space:", "", 0.5, 10, kToolsDefault, 2, 381, 0.025, 0.125},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, kToolsDefault, 1, 101, 1, 5},
    ExposureCompensationRow(kToolsDefault),
    ColourRow("Red Offset:", 0, true, kToolsDefault),
    ColourRow("Green Offset:", 1, true, kToolsDefault),
    ColourRow("Blue Offset:", 2, true, kToolsDefault),
    ColourRow("Red Gamma:", 0, true, kToolsDefault),
    ColourRow("Green Gamma:", 1, true, kToolsDefault),
    ColourRow("Blue Gamma:", 2, true, kToolsDefault),
    ColourRow("Red Gain:", 0, true, kToolsDefault),
    ColourRow("Green Gain:", 1, true, kToolsDefault),
    ColourRow("Blue Gain:", 2, true, kToolsDefault),
};
// The first picker works in hue, saturation and value, the others in intensity.
constexpr PanelGroup kGroups[] = {{0, 2, 64, nullptr, 50, 16}, CorrectorGroup(3, "Offset", 0), CorrectorGroup(6, "Gamma", 1),
                                  CorrectorGroup(9, "Gain", 1)};
}  // namespace

constinit const RowPanelSpec kOffsetGammaGainPanel{'oggn', "Offset-Gamma-Gain", "OffsGammaGain", kRows, kGroups};
