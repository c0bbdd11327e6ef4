// 'msk2' Mask 2: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The grading tool's last two values are not on the panel and keep their own defaults.
constexpr PanelRow kRows[] = {
    kMaskHead[0],
    kMaskHead[1],
    kMaskHead[2],
    {.label = "Center X:", .unit = "%", .minimum = -200, .maximum = 200, .value = 0, .decimals = 2},
    {.label = "Center Y:", .unit = "%", .minimum = -200, .maximum = 200, .value = 0, .decimals = 2},
    {.label = "Radius X:", .minimum = 0, .maximum = 200, .value = 25, .decimals = 2},
    {.label = "Radius Y:", .minimum = 0, .maximum = 200, .value = 25, .decimals = 2},
    {.label = "Angle:", .minimum = -180, .maximum = 180, .value = 0, .decimals = 2},
    {.label = "Feather Size:", .unit = "%", .minimum = 0, .maximum = 100, .value = 5, .decimals = 2},
    {.label = "Feather Bias:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 2},
};
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 9, .height = 18 * 10 + 16, .valueWidth = 60, .rowHeight = 18}};
}  // namespace

constinit const RowPanelSpec kMask2Panel{'msk2', "Mask 2", "Mask2", kRows, kGroups};
