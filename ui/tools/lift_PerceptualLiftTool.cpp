// 'lift' Crush: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Gamma:", "", 0.5, 10, 2.5, 2, 381, 0.025, 0.125},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{0, 1, 50}, PickerGroup(2, "Color")};
}  // namespace

constinit const RowPanelSpec kPerceptualLiftPanel{'lift', "Crush", "Crush", kRows, kGroups,
    PanelColour{true, 1, 1, 1}};
