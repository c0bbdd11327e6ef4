// 'grad' Gradient: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kSigned, "X1:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y1:", "%", -100, 100, -50, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "X2:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y2:", "%", -100, 100, 50, 1, 1001, 0.2, 1},
    {PanelRow::kDouble, "Falloff:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 100, 1, 101, 1, 5},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{0, 6, 96, nullptr, 50, 16, 22, PanelGroup::kColumnRows, 2},
                                  PickerGroup(7, "Color")};
}  // namespace

constinit const RowPanelSpec kGradientPanel{'grad', "Gradient", "Gradient", kRows, kGroups,
    PanelColour{false, 0.5, 0.3, 0.05, {"Red:", "Green:", "Blue:"}}, PanelOverlay{2, 0}};
