// 'pola' Sky Filter: panel.
#include "ui/tools/RowPanels.h"

namespace {
// These rows are written positionally, so each value follows PanelRow's member order: percent
// kind, 0 to 100, starting at 50.
constexpr PanelRow kRows[] = {
    {PanelRow::kPercent, "Tint:", "%", 0, 100, 50, 1, 101, 1, 5},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 50, 1, 101, 1, 5},
    ExposureCompensationRow(0),
};
}  // namespace

constinit const RowPanelSpec kPolarizerPanel{'pola', "Sky Filter", "SkyFilter", kRows};
