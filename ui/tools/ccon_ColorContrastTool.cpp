// 'ccon' Color Contrast: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kLog, .label = "Pivot:", .minimum = 0.001, .maximum = 10, .value = 0.18, .decimals = 3},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 50}, PickerGroup(2, "Contrast")};
}  // namespace

constinit const RowPanelSpec kColorContrastPanel{'ccon', "Color Contrast", "ColorContrast", kRows, kGroups,
    // The contrast colour works in hue, saturation and intensity.
    PanelColour{true, 1, 1, 1, {"Red:", "Green:", "Blue:"}, 1}};
