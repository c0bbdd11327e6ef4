// 'ashl' Auto Shoulder: panel.
#include "ui/tools/RowPanels.h"

namespace {
// A single percent row: Strength runs from 0 to 100 over 101 positions and starts at 100.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = 100, .decimals = 2,
     .positions = 101},
};
}  // namespace

constinit const RowPanelSpec kAutoShoulderPanel{'ashl', "Auto Shoulder", "AutoShoulder", kRows};
