// 'ssfl' Spot Fill: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
// A single percent fill row from 0 to 100 with 101 positions, starting at 0.
constexpr PanelRow kHead[] = {
    {.kind = PanelRow::kPercent, .label = "Fill:", .unit = "%", .minimum = 0, .maximum = 100, .value = 0, .decimals = 2,
     .positions = 101},
};
// One head row comes first, so the shared spot rows begin at index 1.
constexpr auto kRows = JoinRows(kHead, kSpotRows, kFalloffRows);
// The fill row sits alone in a 32-pixel group. Rows 1–5 use the spot arrangement. The light colour
// picker starts at 7.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 0, .height = 32, .rowHeight = 16},
                                  {.first = 1, .last = 5, .height = 80, .rowHeight = 16, .arrangement = PanelGroup::kSpotRows},
                                  PickerGroup(7, "Light Color")};
}  // namespace

// It has the same "Spot Fill" display and short names as 'spfi', so only the id tells the two
// apart.
constinit const RowPanelSpec kSpotShadowFillPanel{'ssfl', "Spot Fill", "SpotFill", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}, PanelOverlay{1, 1}};
