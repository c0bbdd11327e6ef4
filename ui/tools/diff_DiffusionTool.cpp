// 'diff' Diffusion: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Six rows; Highlight Bias runs from -5 to 1 over 1001 positions, and exposure compensation comes
// last at index 5.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kLog, .label = "Size:", .unit = "%", .minimum = 0.1, .maximum = 200, .value = 30, .decimals = 2},
    {.label = "Grade:", .minimum = 0, .maximum = 6, .value = 3, .decimals = 2},
    {.kind = PanelRow::kPercent, .label = "Glow:", .unit = "%", .minimum = 0, .maximum = 100, .value = 50, .decimals = 2,
     .positions = 101},
    {.kind = PanelRow::kPercent, .label = "Highlights Only:", .unit = "%", .minimum = 0, .maximum = 100, .value = 75,
     .decimals = 2, .positions = 101},
    {.label = "Highlight Bias:", .minimum = -5, .maximum = 1, .value = 0, .decimals = 3, .positions = 1001},
    ExposureCompensationRow(0),
};
// Six 16-pixel rows plus 16 give the height 112; the colour picker starts at index 6.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 5, .height = 112, .rowHeight = 16}, PickerGroup(6, "Color")};
}  // namespace

// Shares the display and short name "Diffusion" with the 'dif2' panel; its colour defaults to
// white with channel labels.
constinit const RowPanelSpec kDiffusionPanel{'diff', "Diffusion", "Diffusion", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}};
