// 'fill' Fill Light: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Shadow:", "", 0, 1, 0.4, 3, 201, 0.005, 0.025},
    {PanelRow::kDouble, "Light Exposure:", "", -10, 10, 0, 2, 201, 0.1, 0.5},
};
constexpr PanelGroup kGroups[] = {{0, 1, 50}, PickerGroup(2, "Light Color")};
}  // namespace

constinit const RowPanelSpec kFillLightPanel{'fill', "Fill Light", "FillLight", kRows, kGroups,
    PanelColour{true, 1, 1, 1}};
