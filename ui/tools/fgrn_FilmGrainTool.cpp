// 'fgrn' Film Grain: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The grading tool has one value more; the panel leaves it at the tool's own default.
constexpr PanelRow kRows[] = {
    BoolRow("Color Mode:", true),
    {.kind = PanelRow::kPercent, .label = "Amount:", .unit = "%", .minimum = 0, .maximum = 100, .value = 5, .decimals = 1,
     .positions = 101},
    {.kind = PanelRow::kPercent, .label = "Shadow Suppress:", .unit = "%", .minimum = 0, .maximum = 100, .value = 0,
     .decimals = 1, .positions = 101},
    {.label = "Shadow Threshold:", .minimum = 0, .maximum = 9999.9, .value = 0.15, .decimals = 3},
    {.kind = PanelRow::kPercent, .label = "Highlight Suppress:", .unit = "%", .minimum = 0, .maximum = 100, .value = 0,
     .decimals = 1, .positions = 101},
    {.label = "Highlight Threshold:", .minimum = 0, .maximum = 9999.9, .value = 0.5, .decimals = 3},
    {.kind = PanelRow::kPercent, .label = "Red Softness:", .unit = "%", .minimum = 0, .maximum = 100, .value = 10,
     .decimals = 1, .positions = 101},
    {.kind = PanelRow::kPercent, .label = "Green Softness:", .unit = "%", .minimum = 0, .maximum = 100, .value = 10,
     .decimals = 1, .positions = 101},
    {.kind = PanelRow::kPercent, .label = "Blue Softness:", .unit = "%", .minimum = 0, .maximum = 100, .value = 10,
     .decimals = 1, .positions = 101},
};
// Rows 0-1 (colour mode, amount), 2-5 (shadow and highlight suppression with their thresholds) and
// 6-8 (per-channel softness) each get 16 pixels per row plus 16, giving heights 48, 80 and 64. The
// component-balance picker takes the values from index 9.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 48, .rowHeight = 16},
                                  {.first = 2, .last = 5, .height = 80, .rowHeight = 16},
                                  {.first = 6, .last = 8, .height = 64, .rowHeight = 16}, PickerGroup(9, "Component Balance")};
}  // namespace

// The colour defaults to white with no channel labels; its values follow the nine rows, so a
// change to the row count moves the picker's start index too.
constinit const RowPanelSpec kFilmGrainPanel{'fgrn', "Film Grain", "FilmGrain", kRows, kGroups, PanelColour{false, 1, 1, 1}};
