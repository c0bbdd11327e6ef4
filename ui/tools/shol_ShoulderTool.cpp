// 'shol' Shoulder: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Rolloff Start:", "", 0, 1, 0.2, 3, 201, 0.005, 0.025},
    {PanelRow::kDouble, "Brightest Value:", "", 0, 9999.9, 2, 3, 999991, 0.01, 0.05},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 100, 2, 101, 1, 5},
};
}  // namespace

constinit const RowPanelSpec kShoulderPanel{'shol', "Shoulder", "Shoulder", kRows};
