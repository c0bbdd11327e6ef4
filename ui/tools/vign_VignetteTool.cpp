// 'vign' Vignette: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kSigned, "Center X:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kDouble, "Radius:", "", 0.01, 2, 1, 3, 1001, 0.00199, 0.00995},
    {PanelRow::kDouble, "Spread:", "", 0, 1, 1.0, 3, 1001, 0.001, 0.005},
    {PanelRow::kDouble, "Falloff:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 75, 1, 101, 1, 5},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{0, 6, 112, nullptr, 50, 16, 22, PanelGroup::kColumnRows, 1, true},
                                  PickerGroup(7, "Color")};
}  // namespace

constinit const RowPanelSpec kVignettePanel{'vign', "Vignette", "Vignette", kRows, kGroups,
    PanelColour{true, 0, 0, 0, {"Red:", "Green:", "Blue:"}}, PanelOverlay{1, 0}};
