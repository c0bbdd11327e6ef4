// '2stp' 2-Strip Process: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Green Sensitivity runs 0 to 100 % over 101 positions, one per whole percent, starting at 50;
// exposure compensation starts at 0.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kPercent, .label = "Green Sensitivity:", .unit = "%", .minimum = 0, .maximum = 100, .value = 50,
     .decimals = 2, .positions = 101},
    ExposureCompensationRow(0),
};
}  // namespace

constinit const RowPanelSpec kTwoStripProcessPanel{'2stp', "2-Strip Process", "2StripProc", kRows};
