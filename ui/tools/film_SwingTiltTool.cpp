// 'film' Swing-Tilt: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kLog, "Blur Size:", "%", 0.1, 100, 5, 2, 400, 0.250376, 2.50376},
    {PanelRow::kInteger, "Quality:", "", 1, 10, 3, 0, 10},
    {PanelRow::kSigned, "X1:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y1:", "%", -100, 100, -50, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "X2:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Y2:", "%", -100, 100, 50, 1, 1001, 0.2, 1},
    {PanelRow::kSigned, "Center:", "%", -100, 100, 0, 1, 1001, 0.2, 1},
};
constexpr PanelGroup kGroups[] = {{0, 1, 48, nullptr, 50, 16},
                                  {2, 6, 80, nullptr, 50, 16, 22, PanelGroup::kPointRows, 0, false, 0}};
}  // namespace

constinit const RowPanelSpec kSwingTiltPanel{'film', "Swing-Tilt", "SwingTilt", kRows, kGroups,
    std::nullopt, PanelOverlay{2, 2, true}};
