// 'flex' Lightflex: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Boost:", "", -16, 16, -5, 2, 321, 0.1, 0.5},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{0, 1, 50}, PickerGroup(2, "Color")};
}  // namespace

constinit const RowPanelSpec kLightflexPanel{'flex', "Lightflex", "Lightflex", kRows, kGroups,
    PanelColour{false, 1, 0.7, 0.6}};
