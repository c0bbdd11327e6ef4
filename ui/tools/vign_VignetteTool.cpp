// 'vign' Vignette: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
// The centre rows run from -100% to 100% over 1001 positions, so each step is 0.2%. Strength uses
// 101 positions, one per percent. Falloff keeps the default position count.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kSigned, .label = "Center X:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1,
     .positions = 1001},
    {.kind = PanelRow::kSigned, .label = "Y:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1,
     .positions = 1001},
    {.label = "Radius:", .minimum = 0.01, .maximum = 2, .value = 1, .decimals = 3, .positions = 1001},
    {.label = "Spread:", .minimum = 0, .maximum = 1, .value = 1.0, .decimals = 3, .positions = 1001},
    {.label = "Falloff:", .minimum = 0, .maximum = 1, .value = 0.5, .decimals = 3},
    {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = 75, .decimals = 1,
     .positions = 101},
    ExposureCompensationRow(0),
};
// The first group covers rows 0-6, and its height of 112 equals seven rows of 16.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 6, .height = 112, .rowHeight = 16,
                                   .arrangement = PanelGroup::kColumnRows, .pairs = 1, .spotZone = true},
                                  PickerGroup(7, "Color")};
}  // namespace

// Ties the 'vign' id to the rows, the groups, a colour with red/green/blue labels, and an overlay.
constinit const RowPanelSpec kVignettePanel{'vign', "Vignette", "Vignette", kRows, kGroups,
    PanelColour{true, 0, 0, 0, {"Red:", "Green:", "Blue:"}}, PanelOverlay{1, 0}};
