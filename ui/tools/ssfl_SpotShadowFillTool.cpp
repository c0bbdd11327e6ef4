// 'ssfl' Spot Fill: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kHead[] = {
    {.kind = PanelRow::kPercent, .label = "Fill:", .unit = "%", .minimum = 0, .maximum = 100, .value = 0, .decimals = 2,
     .positions = 101},
};
constexpr auto kRows = JoinRows(kHead, kSpotRows, kFalloffRows);
constexpr PanelGroup kGroups[] = {{0, 0, 32, nullptr, 50, 16},
                                  {1, 5, 80, nullptr, 50, 16, 22, PanelGroup::kSpotRows},
                                  PickerGroup(7, "Light Color")};
}  // namespace

constinit const RowPanelSpec kSpotShadowFillPanel{'ssfl', "Spot Fill", "SpotFill", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}, PanelOverlay{1, 1}};
