// 'lift' Crush: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Gamma runs from 0.5 to 10 and starts at 2.5, followed by the exposure compensation row.
constexpr PanelRow kRows[] = {
    {.label = "Gamma:", .minimum = 0.5, .maximum = 10, .value = 2.5, .decimals = 2},
    ExposureCompensationRow(0),
};
// Both rows share a 50-pixel group, and the colour picker starts at 2, which is the row count.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 50}, PickerGroup(2, "Color")};
}  // namespace

constinit const RowPanelSpec kPerceptualLiftPanel{'lift', "Crush", "Crush", kRows, kGroups,
    PanelColour{true, 1, 1, 1}};
