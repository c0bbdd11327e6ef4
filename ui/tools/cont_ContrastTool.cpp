// 'cont' Contrast: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Contrast:", "", -5, 5, 0, 3, 1001, 0.01, 0.05},
    {PanelRow::kLog, "Pivot:", "", 0.001, 10, 0.18, 3},
    ExposureCompensationRow(0),
};
}  // namespace

constinit const RowPanelSpec kContrastPanel{'cont', "Contrast", "Contrast", kRows};
