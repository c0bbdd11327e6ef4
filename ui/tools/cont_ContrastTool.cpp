// 'cont' Contrast: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Rows in value order: contrast from -5 to 5, a log-scale pivot defaulting to 0.18, then the
// exposure-compensation row.
constexpr PanelRow kRows[] = {
    {.label = "Contrast:", .minimum = -5, .maximum = 5, .value = 0, .decimals = 3},
    {.kind = PanelRow::kLog, .label = "Pivot:", .minimum = 0.001, .maximum = 10, .value = 0.18, .decimals = 3},
    ExposureCompensationRow(0),
};
}  // namespace

constinit const RowPanelSpec kContrastPanel{'cont', "Contrast", "Contrast", kRows};
