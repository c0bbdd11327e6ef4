// 'shfl' Fill Light: panel.
#include "ui/tools/RowPanels.h"

namespace {
// A single percent fill row from 0 to 100 with 101 positions, starting at 0.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kPercent, .label = "Fill:", .unit = "%", .minimum = 0, .maximum = 100, .value = 0, .decimals = 2,
     .positions = 101},
};
// The fill row sits alone in a 33-pixel group, and the light colour picker starts at 1, just past
// that row.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 0, .height = 33}, PickerGroup(1, "Light Color")};
}  // namespace

constinit const RowPanelSpec kShadowFillPanel{'shfl', "Fill Light", "FillLight", kRows, kGroups,
    PanelColour{false, 1, 1, 1}};
