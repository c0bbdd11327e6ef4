// 'crev' Color Reversal: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Strength is a 0-100 percent row with 101 positions; the exposure-compensation row is built with
// 0.5 where most panels here pass 0.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = 50, .decimals = 1,
     .positions = 101},
    ExposureCompensationRow(0.5),
};
}  // namespace

constinit const RowPanelSpec kReversalPanel{'crev', "Color Reversal", "ColorRev", kRows};
