// 'dflr' Deflare: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Two percent rows at 101 positions: size defaults to 50 with one decimal, strength to 5 with two;
// exposure compensation comes last.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kPercent, .label = "Size:", .unit = "%", .minimum = 0, .maximum = 100, .value = 50, .decimals = 1,
     .positions = 101},
    {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = 5, .decimals = 2,
     .positions = 101},
    ExposureCompensationRow(0),
};
}  // namespace

constinit const RowPanelSpec kDeflarePanel{'dflr', "Deflare", "Deflare", kRows};
