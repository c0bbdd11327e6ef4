// 'tele' Telecine Net: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Size uses a log scale from 0.1% to 100% and starts at 5. Strength is a percent that starts at
// 75. These are followed by the exposure compensation row.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kLog, .label = "Size:", .unit = "%", .minimum = 0.1, .maximum = 100, .value = 5, .decimals = 2},
    {.kind = PanelRow::kPercent, .label = "Strength:", .unit = "%", .minimum = 0, .maximum = 100, .value = 75, .decimals = 1,
     .positions = 101},
    ExposureCompensationRow(1),
};
}  // namespace

constinit const RowPanelSpec kTelecinePanel{'tele', "Telecine Net", "TelecineNet", kRows};
