// 'strk' Shutter Streak: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Size uses a log scale from 1% to 500% and starts at 75. Falloff runs from −2 to 2 and has 1001
// positions.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kLog, .label = "Size:", .unit = "%", .minimum = 1, .maximum = 500, .value = 75, .decimals = 2},
    {.label = "Boost:", .minimum = -10, .maximum = 10, .value = 1, .decimals = 2},
    {.label = "Falloff:", .minimum = -2, .maximum = 2, .value = 0, .decimals = 2, .positions = 1001},
};
}  // namespace

constinit const RowPanelSpec kShutterStreakPanel{'strk', "Shutter Streak", "ShutterStrk", kRows};
