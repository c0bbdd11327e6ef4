// 'test' Test: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kPercent, "Amount:", "%", 0, 100, 50, 2, 10001, 0.01, 0.05},
    {PanelRow::kSigned, "Param 1:", "%", -100, 100, 0, 2, 201, 1, 5},
    {PanelRow::kSigned, "Param 2:", "%", -100, 100, 0, 2, 201, 1, 5},
    {PanelRow::kSigned, "Param 3:", "%", -100, 100, 0, 2, 201, 1, 5},
    {PanelRow::kSigned, "Param 4:", "%", -100, 100, 0, 2, 201, 1, 5},
};
}  // namespace

// A test tool renders no preview on its face.
constinit const RowPanelSpec kTestPanel{
    .id = 'test', .displayName = "TEST", .shortName = "TEST", .rows = kRows, .livePreview = false};
