// 'spfi' Spot Fill: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
// Two head rows: shadow from 0 to 1 starting at 0.4, and light exposure from −10 to 10 starting at
// 0.
constexpr PanelRow kHead[] = {
    {.label = "Shadow:", .minimum = 0, .maximum = 1, .value = 0.4, .decimals = 3},
    {.label = "Light Exposure:", .minimum = -10, .maximum = 10, .value = 0, .decimals = 2},
};
// The head rows come first, so the shared spot rows begin at index 2.
constexpr auto kRows = JoinRows(kHead, kSpotRows, kFalloffRows);
// The two head rows share a 48-pixel group. Rows 2–6 use the spot arrangement. The light colour
// picker starts at 8.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 1, .height = 48, .rowHeight = 16},
                                  {.first = 2, .last = 6, .height = 80, .rowHeight = 16, .arrangement = PanelGroup::kSpotRows},
                                  PickerGroup(8, "Light Color")};
}  // namespace

// Compared with 'ssfl', PanelColour's first flag is true here and the overlay is {1, 2} instead of
// {1, 1}.
constinit const RowPanelSpec kSpotFillPanel{'spfi', "Spot Fill", "SpotFill", kRows, kGroups,
    PanelColour{true, 1, 1, 1, {"Red:", "Green:", "Blue:"}}, PanelOverlay{1, 2}};
