// 'strk' Shutter Streak: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kLog, "Size:", "%", 1, 500, 75, 2, 360, 1.38997, 13.8997},
    {PanelRow::kDouble, "Boost:", "", -10, 10, 1, 2, 201, 0.1, 0.5},
    {PanelRow::kDouble, "Falloff:", "", -2, 2, 0, 2, 1001, 0.004, 0.02},
};
}  // namespace

constinit const RowPanelSpec kShutterStreakPanel{'strk', "Shutter Streak", "ShutterStrk", kRows};
