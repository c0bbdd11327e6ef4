// 'ssfl' Spot Fill: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kPercent, "Fill:", "%", 0, 100, 0, 2, 101, 1, 5},
    {PanelRow::kSigned, "Center X:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kDouble, "Radius:", "", 0.01, 2, 1, 3, 1001, 0.00199, 0.00995},
    {PanelRow::kDouble, "Spread:", "", 0, 1, 0.5, 3, 1001, 0.001, 0.005},
    {PanelRow::kDouble, "Falloff:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5},
};
constexpr PanelGroup kGroups[] = {{0, 0, 32, nullptr, 50, 16},
                                  {1, 5, 80, nullptr, 50, 16, 22, PanelGroup::kSpotRows},
                                  PickerGroup(7, "Light Color")};
}  // namespace

constinit const RowPanelSpec kSpotShadowFillPanel{'ssfl', "Spot Fill", "SpotFill", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}, PanelOverlay{1, 1}};
