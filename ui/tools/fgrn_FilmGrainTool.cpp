// 'fgrn' Film Grain: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The grading tool has one value more; the panel leaves it at the tool's own default.
constexpr PanelRow kRows[] = {
    BoolRow("Color Mode:", true),
    {PanelRow::kPercent, "Amount:", "%", 0, 100, 5, 1, 101, 1, 5},
    {PanelRow::kPercent, "Shadow Suppress:", "%", 0, 100, 0, 1, 101, 1, 5},
    {PanelRow::kDouble, "Shadow Threshold:", "", 0, 9999.9, 0.15, 3, 999991, 0.01, 0.05},
    {PanelRow::kPercent, "Highlight Suppress:", "%", 0, 100, 0, 1, 101, 1, 5},
    {PanelRow::kDouble, "Highlight Threshold:", "", 0, 9999.9, 0.5, 3, 999991, 0.01, 0.05},
    {PanelRow::kPercent, "Red Softness:", "%", 0, 100, 10, 1, 101, 1, 5},
    {PanelRow::kPercent, "Green Softness:", "%", 0, 100, 10, 1, 101, 1, 5},
    {PanelRow::kPercent, "Blue Softness:", "%", 0, 100, 10, 1, 101, 1, 5},
};
constexpr PanelGroup kGroups[] = {{0, 1, 48, nullptr, 50, 16}, {2, 5, 80, nullptr, 50, 16}, {6, 8, 64, nullptr, 50, 16},
                                  PickerGroup(9, "Component Balance")};
}  // namespace

constinit const RowPanelSpec kFilmGrainPanel{'fgrn', "Film Grain", "FilmGrain", kRows, kGroups, PanelColour{false, 1, 1, 1}};
