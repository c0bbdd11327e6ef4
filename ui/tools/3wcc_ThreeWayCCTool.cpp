// '3wcc' 3-Way Color Corrector: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Shadow:", "", 0, 99.999, 0.3, 3, 10001, 0.01, 0.1},
    {PanelRow::kDouble, "Midtone:", "", 0, 99.999, 0.2, 3, 10001, 0.01, 0.1},
    {PanelRow::kDouble, "Highlight:", "", 0, 99.999, 0.15, 3, 10001, 0.01, 0.1},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5},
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
constexpr PanelGroup kGroups[] = {WithShowMask({0, 3, 80, "Threshold", 50, 16}), CorrectorGroup(4, "Shadow Color", 1),
                                  CorrectorGroup(7, "Midtone Color", 1), CorrectorGroup(10, "Highlight Color", 1)};
}  // namespace

constinit const RowPanelSpec kThreeWayCCPanel{
    .id = '3wcc',
    .displayName = "3-Way Color Corrector",
    .shortName = "3WayCC",
    .rows = kRows,
    .groups = kGroups,
    .firstThreshold = 0,
    .lastThreshold = 2,
};
