// 'diff' Diffusion: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kLog, "Size:", "%", 0.1, 200, 30, 2},
    {PanelRow::kDouble, "Grade:", "", 0, 6, 3, 2, 241, 0.025, 0.125},
    {PanelRow::kPercent, "Glow:", "%", 0, 100, 50, 2, 101, 1, 5},
    {PanelRow::kPercent, "Highlights Only:", "%", 0, 100, 75, 2, 101, 1, 5},
    {PanelRow::kDouble, "Highlight Bias:", "", -5, 1, 0, 3, 1001, 0.006, 0.03},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{0, 5, 112, nullptr, 50, 16}, PickerGroup(6, "Color")};
}  // namespace

constinit const RowPanelSpec kDiffusionPanel{'diff', "Diffusion", "Diffusion", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}};
