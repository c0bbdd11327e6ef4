// 'shfl' Fill Light: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kPercent, "Fill:", "%", 0, 100, 0, 2, 101, 1, 5},
};
constexpr PanelGroup kGroups[] = {{0, 0, 33}, PickerGroup(1, "Light Color")};
}  // namespace

constinit const RowPanelSpec kShadowFillPanel{'shfl', "Fill Light", "FillLight", kRows, kGroups,
    PanelColour{false, 1, 1, 1}};
