// 'tele' Telecine Net: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kLog, "Size:", "%", 0.1, 100, 5, 2},
    {PanelRow::kPercent, "Strength:", "%", 0, 100, 75, 1, 101, 1, 5},
    ExposureCompensationRow(1),
};
}  // namespace

constinit const RowPanelSpec kTelecinePanel{'tele', "Telecine Net", "TelecineNet", kRows};
