// 'flex' Lightflex: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Boost defaults to -5 within -16..16; exposure compensation follows.
constexpr PanelRow kRows[] = {
    {.label = "Boost:", .minimum = -16, .maximum = 16, .value = -5, .decimals = 2},
    ExposureCompensationRow(0),
};
// The colour picker starts at index 2, after both rows.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 50}, PickerGroup(2, "Color")};
}  // namespace

constinit const RowPanelSpec kLightflexPanel{'flex', "Lightflex", "Lightflex", kRows, kGroups,
    PanelColour{false, 1, 0.7, 0.6}};
