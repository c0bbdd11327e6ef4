// 'fill' Fill Light: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Shadow ranges from 0 to 1 with default 0.4; light exposure from -10 to 10.
constexpr PanelRow kRows[] = {
    {.label = "Shadow:", .minimum = 0, .maximum = 1, .value = 0.4, .decimals = 3},
    {.label = "Light Exposure:", .minimum = -10, .maximum = 10, .value = 0, .decimals = 2},
};
// The light-colour picker follows both rows, at index 2.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 50}, PickerGroup(2, "Light Color")};
}  // namespace

// Here the colour's first field is true, where the other panels shown pass false.
constinit const RowPanelSpec kFillLightPanel{'fill', "Fill Light", "FillLight", kRows, kGroups,
    PanelColour{true, 1, 1, 1}};
