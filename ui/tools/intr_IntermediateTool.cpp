// 'intr' Intermediate: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    // Target and function are choices kept as real values, shown whole.
    {PanelRow::kDouble, "Target:", "", 0, 2, 0, 0, 257, 0.0078125, 0.0390625},
    {PanelRow::kDouble, "Function:", "", 0, 2, 0, 0, 257, 0.0078125, 0.0390625},
    {PanelRow::kDouble, "Amount:", "", 0, 1, 0, 2, 321, 0.003125, 0.015625},
};
}  // namespace

constinit const RowPanelSpec kIntermediatePanel{'intr', "Intermediate", "Intermediate", kRows};
