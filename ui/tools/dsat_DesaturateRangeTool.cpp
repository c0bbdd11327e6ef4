// 'dsat' Ranged Saturation: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The saturation and the threshold rows carry the same labels; their parameter names differ.
constexpr PanelRow kRows[] = {
    Named({PanelRow::kDouble, "Shadow:", "%", 0, 9999.9, 100, 1, 10001, 0.99999, 4.99995}, "ShadowSat"),
    Named({PanelRow::kDouble, "Midtone:", "%", 0, 9999.9, 100, 1, 10001, 0.99999, 4.99995}, "MidSat"),
    Named({PanelRow::kDouble, "Highlight:", "%", 0, 9999.9, 100, 1, 10001, 0.99999, 4.99995}, "HighSat"),
    Named({PanelRow::kDouble, "Shadow:", "", 0, 9999.9, 0.3, 3, 999991, 0.01, 0.05}, "ShadowThresh"),
    Named({PanelRow::kDouble, "Midtone:", "", 0, 9999.9, 0.2, 3, 999991, 0.01, 0.05}, "MidThresh"),
    Named({PanelRow::kDouble, "Highlight:", "", 0, 9999.9, 0.15, 3, 999991, 0.01, 0.05}, "HighThresh"),
    ExposureCompensationRow(0),
};
constexpr PanelRow kAfterColour[] = {Named(BoolRow("", false), "ShowMask")};
constexpr PanelGroup kGroups[] = {{0, 2, 67, "Saturation", 60, 17, 32}, WithShowMask({3, 5, 67, "Threshold", 60, 17, 32}),
                                  {6, 6, 33}, PickerGroup(7, "Component Balance")};
}  // namespace

constinit const RowPanelSpec kDesaturateRangePanel{
    .id = 'dsat',
    .displayName = "Ranged Saturation",
    .shortName = "RangedSat",
    .rows = kRows,
    .groups = kGroups,
    .colour = PanelColour{false, 0.3086, 0.6094, 0.082},
    .firstThreshold = 3,
    .lastThreshold = 5,
    .afterColour = kAfterColour,
};
