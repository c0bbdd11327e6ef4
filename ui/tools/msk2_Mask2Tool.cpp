// 'msk2' Mask 2: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The grading tool's last two values are not on the panel and keep their own defaults.
constexpr PanelRow kRows[] = {
    kMaskHead[0],
    kMaskHead[1],
    kMaskHead[2],
    {PanelRow::kDouble, "Center X:", "%", -200, 200, 0, 2, 4001, 0.1, 0.5},
    {PanelRow::kDouble, "Center Y:", "%", -200, 200, 0, 2, 4001, 0.1, 0.5},
    {PanelRow::kDouble, "Radius X:", "", 0, 200, 25, 2, 2001, 0.1, 0.5},
    {PanelRow::kDouble, "Radius Y:", "", 0, 200, 25, 2, 2001, 0.1, 0.5},
    {PanelRow::kDouble, "Angle:", "", -180, 180, 0, 2, 3601, 0.1, 0.5},
    {PanelRow::kDouble, "Feather Size:", "%", 0, 100, 5, 2, 1001, 0.1, 0.5},
    {PanelRow::kDouble, "Feather Bias:", "%", -100, 100, 0, 2, 2001, 0.1, 0.5},
};
constexpr PanelGroup kGroups[] = {{0, 9, 18 * 10 + 16, nullptr, 60, 18, 22}};
}  // namespace

constinit const RowPanelSpec kMask2Panel{'msk2', "Mask 2", "Mask2", kRows, kGroups};
