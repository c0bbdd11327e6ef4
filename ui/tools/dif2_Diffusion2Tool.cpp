// 'dif2' Diffusion, second panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kLog, "Size:", "%", 0.1, 200, 30, 2},
    {PanelRow::kDouble, "Grade:", "", 0, 9999.9, 3, 2, 100000, 0.1, 0.5},
    {PanelRow::kPercent, "Glow:", "%", 0, 100, 50, 2, 101, 1, 5},
    {PanelRow::kPercent, "Highlights Only:", "%", 0, 100, 75, 2, 101, 1, 5},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{0, 4, 96, nullptr, 50, 16}, PickerGroup(5, "Color")};
}  // namespace

constinit const RowPanelSpec kDiffusion2Panel{'dif2', "Diffusion", "Diffusion", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}};
