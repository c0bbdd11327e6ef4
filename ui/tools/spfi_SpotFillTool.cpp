// 'spfi' Spot Fill: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Shadow:", "", 0, 1, 0.4, 3, 201, 0.005, 0.025},
    {PanelRow::kDouble, "Light Exposure:", "", -10, 10, 0, 2, 201, 0.1, 0.5},
    {PanelRow::kSigned, "Center X:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kDouble, "Radius:", "", 0.01, 2, 1, 3, 1001, 0.00199, 0.00995},
    {PanelRow::kDouble, "Spread:", "", 0, 1, 0.5, 3, 1001, 0.001, 0.005},
    {PanelRow::kDouble, "Falloff:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5},
};
constexpr PanelGroup kGroups[] = {{0, 1, 48, nullptr, 50, 16},
                                  {2, 6, 80, nullptr, 50, 16, 22, PanelGroup::kSpotRows},
                                  PickerGroup(8, "Light Color")};
}  // namespace

constinit const RowPanelSpec kSpotFillPanel{'spfi', "Spot Fill", "SpotFill", kRows, kGroups,
    PanelColour{true, 1, 1, 1, {"Red:", "Green:", "Blue:"}}, PanelOverlay{1, 2}};
