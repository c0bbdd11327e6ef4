// 'intr' Intermediate: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    // Target and function are choices kept as real values, shown whole.
    {.label = "Target:", .minimum = 0, .maximum = 2, .value = 0, .decimals = 0},
    {.label = "Function:", .minimum = 0, .maximum = 2, .value = 0, .decimals = 0},
    {.label = "Amount:", .minimum = 0, .maximum = 1, .value = 0, .decimals = 2},
};
}  // namespace

constinit const RowPanelSpec kIntermediatePanel{'intr', "Intermediate", "Intermediate", kRows};
