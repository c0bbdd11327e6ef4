// 'grex' Grad Exposure: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Stops:", "", -16, 16, 0, 2, 321, 0.1, 0.5, kExposureCompensationHelp},
    {PanelRow::kSigned, "X1:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y1:", "%", -100, 100, -50, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "X2:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y2:", "%", -100, 100, 50, 1, 1001, 0.2, 1},
    {PanelRow::kDouble, "Falloff:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5},
};
constexpr PanelGroup kGroups[] = {{0, 0, 32, nullptr, 50, 16},
                                  {1, 5, 64, nullptr, 50, 16, 22, PanelGroup::kPointRows, 0, false, 22},
                                  PickerGroup(7, "Color Balance")};
}  // namespace

constinit const RowPanelSpec kGradExposurePanel{'grex', "Grad Exposure", "GradExposure", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}, PanelOverlay{2, 1}};
