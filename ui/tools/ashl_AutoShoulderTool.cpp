// 'ashl' Auto Shoulder: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 100, 2, 101, 1, 5},
};
}  // namespace

constinit const RowPanelSpec kAutoShoulderPanel{'ashl', "Auto Shoulder", "AutoShoulder", kRows};
