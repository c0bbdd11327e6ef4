// '3stp' 3-Strip Process: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kSigned, .label = "Strength:", .unit = "%", .minimum = -100, .maximum = 100, .value = 10, .decimals = 2,
     .positions = 201},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{0, 1, 50, nullptr, 55, 17, 27}};
}  // namespace

constinit const RowPanelSpec kThreeStripProcessPanel{'3stp', "3-Strip Process", "3StripProc", kRows, kGroups};
