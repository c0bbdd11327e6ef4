// 'dif2' Diffusion, second panel.
#include "ui/tools/RowPanels.h"

namespace {
// Unlike the 'diff' rows, grade reaches 9999.9 and there is no Highlight Bias row, so exposure
// compensation sits at index 4.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kLog, .label = "Size:", .unit = "%", .minimum = 0.1, .maximum = 200, .value = 30, .decimals = 2},
    {.label = "Grade:", .minimum = 0, .maximum = 9999.9, .value = 3, .decimals = 2, .small = 0.1},
    {.kind = PanelRow::kPercent, .label = "Glow:", .unit = "%", .minimum = 0, .maximum = 100, .value = 50, .decimals = 2,
     .positions = 101},
    {.kind = PanelRow::kPercent, .label = "Highlights Only:", .unit = "%", .minimum = 0, .maximum = 100, .value = 75,
     .decimals = 2, .positions = 101},
    ExposureCompensationRow(0),
};
// Five 16-pixel rows plus 16 give the height 96; the colour picker starts at index 5, right after
// the rows.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 4, .height = 96, .rowHeight = 16}, PickerGroup(5, "Color")};
}  // namespace

// The colour defaults to white, with Red, Green and Blue labels.
constinit const RowPanelSpec kDiffusion2Panel{'dif2', "Diffusion", "Diffusion", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}};
