// 'mask' Mask: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The grading tool declares the rows' defaults; its last value is not on the panel and keeps its own.
constexpr PanelRow kRows[] = {
    kMaskHead[0],
    kMaskHead[1],
    kMaskHead[2],
    {.label = "Point A x:", .unit = "%", .minimum = -200, .maximum = 200, .value = 0, .decimals = 2},
    {.label = "Point A y:", .unit = "%", .minimum = -200, .maximum = 200, .value = kToolsDefault, .decimals = 2},
    {.label = "Point B x:", .unit = "%", .minimum = -200, .maximum = 200, .value = 0, .decimals = 2},
    {.label = "Point B y:", .unit = "%", .minimum = -200, .maximum = 200, .value = kToolsDefault, .decimals = 2},
    {.label = "Radius:", .minimum = 0, .maximum = 200, .value = kToolsDefault, .decimals = 2},
    {.label = "Feather Size:", .unit = "%", .minimum = 0, .maximum = 100, .value = kToolsDefault, .decimals = 2},
    {.label = "Feather Direction:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 2},
};
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 9, .height = 18 * 10 + 16, .valueWidth = 60, .rowHeight = 18}};
}  // namespace

constinit const RowPanelSpec kMaskPanel{'mask', "Mask", "Mask", kRows, kGroups};
