// 'huer' Hue Rotation: panel.
#include "ui/tools/RowPanels.h"

namespace {
// One offset row running from -180 to 180, starting at 0 and shown to one decimal.
constexpr PanelRow kRows[] = {
    {.label = "Offset:", .minimum = -180, .maximum = 180, .value = 0, .decimals = 1},
};
// A single group that holds row 0 alone.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 0, .height = 33, .valueWidth = 60, .decimalOffset = 32}};
}  // namespace

constinit const RowPanelSpec kHuePanel{'huer', "Hue Rotation", "HueRotation", kRows, kGroups};
