// '3stp' 3-Strip Process: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Strength runs from -100 to 100 % over 201 positions, one position per whole percent, and starts
// at 10.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kSigned, .label = "Strength:", .unit = "%", .minimum = -100, .maximum = 100, .value = 10, .decimals = 2,
     .positions = 201},
    ExposureCompensationRow(0),
};
// One group covers rows 0 and 1, Strength and the exposure row, 50 high.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 50, .valueWidth = 55, .decimalOffset = 27}};
}  // namespace

constinit const RowPanelSpec kThreeStripProcessPanel{'3stp', "3-Strip Process", "3StripProc", kRows, kGroups};
