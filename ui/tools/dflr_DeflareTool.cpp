// 'dflr' Deflare: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kPercent, "Size:", "%", 0, 100, 50, 1, 101, 1, 5},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 5, 2, 101, 1, 5},
    ExposureCompensationRow(0),
};
}  // namespace

constinit const RowPanelSpec kDeflarePanel{'dflr', "Deflare", "Deflare", kRows};
