// 'test' Test: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Five rows: a percent amount that starts at 50 with 10001 positions, then four signed params from
// −100 to 100, each starting at 0 with 201 positions and two decimals. The spec below has no
// groups and turns livePreview off, and every spec field it does not name keeps its default.
constexpr PanelRow kRows[] = {
    {.kind = PanelRow::kPercent, .label = "Amount:", .unit = "%", .minimum = 0, .maximum = 100, .value = 50, .decimals = 2,
     .positions = 10001},
    {.kind = PanelRow::kSigned, .label = "Param 1:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 2,
     .positions = 201},
    {.kind = PanelRow::kSigned, .label = "Param 2:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 2,
     .positions = 201},
    {.kind = PanelRow::kSigned, .label = "Param 3:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 2,
     .positions = 201},
    {.kind = PanelRow::kSigned, .label = "Param 4:", .unit = "%", .minimum = -100, .maximum = 100, .value = 0, .decimals = 2,
     .positions = 201},
};
}  // namespace

// A test tool renders no preview on its face.
constinit const RowPanelSpec kTestPanel{
    .id = 'test', .displayName = "TEST", .shortName = "TEST", .rows = kRows, .livePreview = false};
