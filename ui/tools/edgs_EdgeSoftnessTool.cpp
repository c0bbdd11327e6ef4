// 'edgs' Edge Softness: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
// Blur size on a log scale from 0.1 to 100 percent, an integer quality from 1 to 10, then the
// spot's centre X and Y, radius and spread.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kLog, .label = "Blur Size:", .unit = "%", .minimum = 0.1, .maximum = 100, .value = 3, .decimals = 2},
    {.kind = PanelRow::kInteger, .label = "Quality:", .minimum = 1, .maximum = 10, .value = 3},
    {.kind = PanelRow::kSigned, .label = "Center X:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.kind = PanelRow::kSigned, .label = "Y:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 1},
    {.label = "Radius:", .minimum = 0.01, .maximum = 2, .value = 1, .decimals = 3, .positions = 1001},
    {.label = "Spread:", .minimum = 0, .maximum = 1, .value = 0.5, .decimals = 3, .positions = 1001},
};
// The first group's two rows get 48 pixels; the spot rows 2 to 5 use the spot arrangement in 64
// pixels, four 16-pixel rows.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 48, .rowHeight = 16},
                                  {.first = 2, .last = 5, .height = 64, .rowHeight = 16, .arrangement = PanelGroup::kSpotRows}};
}  // namespace

// No colour picker, since the colour is std::nullopt; the overlay descriptor is {1, 2}.
constinit const RowPanelSpec kEdgeSoftnessPanel{'edgs', "Edge Softness", "EdgeSoftness", kRows, kGroups,
    std::nullopt, PanelOverlay{1, 2}};
