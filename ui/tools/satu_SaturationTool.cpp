// 'satu' Saturation: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    // A plain value with a "%" unit: the tool's 100 leaves the saturation as it is, and far more is allowed.
    {.label = "Saturation:", .unit = "%", .minimum = 0, .maximum = 9999.9, .value = kToolsDefault, .decimals = 1,
     .small = 0.99999},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 50, .valueWidth = 60, .decimalOffset = 32},
                                  PickerGroup(2, "Component Balance")};
}  // namespace

constinit const RowPanelSpec kSaturationPanel{'satu', "Saturation", "Saturation", kRows, kGroups,
    PanelColour{false, kToolsDefault, kToolsDefault, kToolsDefault}};
