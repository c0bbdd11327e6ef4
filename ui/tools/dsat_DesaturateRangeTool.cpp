// 'dsat' Ranged Saturation: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The saturation and the threshold rows carry the same labels; their parameter names differ.
constexpr PanelRow kRows[] = {
    {.label = "Shadow:", .unit = "%", .minimum = 0, .maximum = 9999.9, .value = 100, .decimals = 1, .small = 0.99999,
     .name = "ShadowSat"},
    {.label = "Midtone:", .unit = "%", .minimum = 0, .maximum = 9999.9, .value = 100, .decimals = 1, .small = 0.99999,
     .name = "MidSat"},
    {.label = "Highlight:", .unit = "%", .minimum = 0, .maximum = 9999.9, .value = 100, .decimals = 1, .small = 0.99999,
     .name = "HighSat"},
    {.label = "Shadow:", .minimum = 0, .maximum = 9999.9, .value = 0.3, .decimals = 3, .name = "ShadowThresh"},
    {.label = "Midtone:", .minimum = 0, .maximum = 9999.9, .value = 0.2, .decimals = 3, .name = "MidThresh"},
    {.label = "Highlight:", .minimum = 0, .maximum = 9999.9, .value = 0.15, .decimals = 3, .name = "HighThresh"},
    ExposureCompensationRow(0),
};
// A single unlabelled boolean row, named ShowMask, placed after the colour values.
constexpr PanelRow kAfterColour[] = {Named(BoolRow("", false), "ShowMask")};
// Saturation rows 0 to 2 and threshold rows 3 to 5 each get a titled 67-pixel group with 60-pixel
// value fields; only the threshold group carries the show-mask control. Exposure compensation, row
// 6, stands alone in 33 pixels, and the component-balance picker starts at index 7.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 2, .height = 67, .title = "Saturation", .valueWidth = 60,
                                   .decimalOffset = 32},
                                  WithShowMask({.first = 3, .last = 5, .height = 67, .title = "Threshold", .valueWidth = 60,
                                                .decimalOffset = 32}),
                                  {.first = 6, .last = 6, .height = 33}, PickerGroup(7, "Component Balance")};
}  // namespace

// firstThreshold and lastThreshold name the same 3-to-5 range as the threshold group, so both must
// move together if rows are reordered. The colour weights carry no channel labels, unlike the
// diffusion panels.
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
