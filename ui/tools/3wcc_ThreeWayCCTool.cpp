// '3wcc' 3-Way Color Corrector: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Rows 0-2 are thresholds from 0 to 99.999 with three decimals, stepping 0.01 small and 0.1 large;
// row 3 is Strength; rows 4-12 are colour rows, three each for shadow, midtone and highlight, with
// component 0, 1, 2 beside the red, green and blue labels; the last row is the ShowMask switch.
constexpr PanelRow kRows[] = {
    {.label = "Shadow:", .minimum = 0, .maximum = 99.999, .value = 0.3, .decimals = 3, .small = 0.01, .large = 0.1},
    {.label = "Midtone:", .minimum = 0, .maximum = 99.999, .value = 0.2, .decimals = 3, .small = 0.01, .large = 0.1},
    {.label = "Highlight:", .minimum = 0, .maximum = 99.999, .value = 0.15, .decimals = 3, .small = 0.01, .large = 0.1},
    {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = 100, .decimals = 1,
     .positions = 101},
    ColourRow("Red Shadow:", 0, true, 1),
    ColourRow("Green Shadow:", 1, true, 1),
    ColourRow("Blue Shadow:", 2, true, 1),
    ColourRow("Red Midtone:", 0, true, 1),
    ColourRow("Green Midtone:", 1, true, 1),
    ColourRow("Blue Midtone:", 2, true, 1),
    ColourRow("Red Highlight:", 0, true, 1),
    ColourRow("Green Highlight:", 1, true, 1),
    ColourRow("Blue Highlight:", 2, true, 1),
    Named(BoolRow("", false), "ShowMask"),
};
// Group 0 holds rows 0-3, the thresholds and Strength, with the show-mask toggle; each
// CorrectorGroup starts at the first of its three colour rows: 4, 7 and 10.
constexpr PanelGroup kGroups[] = {WithShowMask({.first = 0, .last = 3, .height = 80, .title = "Threshold", .rowHeight = 16}),
                                  CorrectorGroup(4, "Shadow Color", 1), CorrectorGroup(7, "Midtone Color", 1),
                                  CorrectorGroup(10, "Highlight Color", 1)};
}  // namespace

// firstThreshold and lastThreshold mark rows 0 to 2, the Shadow, Midtone and Highlight rows.
constinit const RowPanelSpec kThreeWayCCPanel{
    .id = '3wcc',
    .displayName = "3-Way Color Corrector",
    .shortName = "3WayCC",
    .rows = kRows,
    .groups = kGroups,
    .firstThreshold = 0,
    .lastThreshold = 2,
};
