// 'shol' Shoulder: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Rolloff start runs from 0 to 1 and starts at 0.2. Brightest value reaches 9999.9 and starts at
// 2. Strength starts at the full 100%.
constexpr PanelRow kRows[] = {
    {.label = "Rolloff Start:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 3},
    {.label = "Brightest Value:", .minimum = 0, .maximum = 9999.9, .value = 2, .decimals = 3},
    {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = 100, .decimals = 2,
     .positions = 101},
};
}  // namespace

constinit const RowPanelSpec kShoulderPanel{'shol', "Shoulder", "Shoulder", kRows};
