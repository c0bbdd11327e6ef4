// 'film' Swing-Tilt: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
// The blur and quality rows that open the value list.
constexpr PanelRow kHead[] = {
    {.kind = PanelRow::kLog, .label = "Blur Size:", .unit = "%", .minimum = 0.1, .maximum = 100, .value = 5, .decimals = 2},
    {.kind = PanelRow::kInteger, .label = "Quality:", .minimum = 1, .maximum = 10, .value = 3},
};
// A signed percent centre row over 1001 positions, joined after the shared line rows.
constexpr PanelRow kCenter[] = {{.kind = PanelRow::kSigned, .label = "Center:", .unit = "%", .minimum = -100, .maximum = 100,
                                 .value = 0, .decimals = 1, .positions = 1001}};
// Value order is the head, the shared kLineRows, then the centre.
constexpr auto kRows = JoinRows(kHead, kLineRows, kCenter);
// The second group spans indices 2 to 6 and uses the point arrangement in 80 pixels.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 48, .rowHeight = 16},
                                  {.first = 2, .last = 6, .height = 80, .rowHeight = 16, .arrangement = PanelGroup::kPointRows}};
}  // namespace

// No colour picker; the overlay descriptor is {2, 2, true}.
constinit const RowPanelSpec kSwingTiltPanel{'film', "Swing-Tilt", "SwingTilt", kRows, kGroups,
    std::nullopt, PanelOverlay{2, 2, true}};
