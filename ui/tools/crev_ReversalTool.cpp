// 'crev' Color Reversal: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 50, 1, 101, 1, 5},
    ExposureCompensationRow(0.5),
};
}  // namespace

constinit const RowPanelSpec kReversalPanel{'crev', "Color Reversal", "ColorRev", kRows};
