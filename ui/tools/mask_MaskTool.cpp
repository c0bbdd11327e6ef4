// 'mask' Mask: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The grading tool declares the rows' defaults; its last value is not on the panel and keeps its own.
constexpr PanelRow kRows[] = {
    kMaskHead[0],
    kMaskHead[1],
    kMaskHead[2],
    {PanelRow::kDouble, "Point A x:", "%", -200, 200, 0, 2, 4001, 0.1, 0.5},
    {PanelRow::kDouble, "Point A y:", "%", -200, 200, kToolsDefault, 2, 4001, 0.1, 0.5},
    {PanelRow::kDouble, "Point B x:", "%", -200, 200, 0, 2, 4001, 0.1, 0.5},
    {PanelRow::kDouble, "Point B y:", "%", -200, 200, kToolsDefault, 2, 4001, 0.1, 0.5},
    {PanelRow::kDouble, "Radius:", "", 0, 200, kToolsDefault, 2, 2001, 0.1, 0.5},
    {PanelRow::kDouble, "Feather Size:", "%", 0, 100, kToolsDefault, 2, 1001, 0.1, 0.5},
    {PanelRow::kDouble, "Feather Direction:", "%", -100, 100, 0, 2, 2001, 0.1, 0.5},
};
constexpr PanelGroup kGroups[] = {{0, 9, 18 * 10 + 16, nullptr, 60, 18, 22}};
}  // namespace

constinit const RowPanelSpec kMaskPanel{'mask', "Mask", "Mask", kRows, kGroups};
