// '2stp' 2-Strip Process: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kPercent, "Green Sensitivity:", "%", 0, 100, 50, 2, 101, 1, 5},
    ExposureCompensationRow(0),
};
}  // namespace

constinit const RowPanelSpec kTwoStripProcessPanel{'2stp', "2-Strip Process", "2StripProc", kRows};
