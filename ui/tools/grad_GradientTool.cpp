// 'grad' Gradient: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kTail[] = {ExposureCompensationRow(0)};
// Values run the shared line rows, the shared falloff rows, then exposure compensation.
constexpr auto kRows = JoinRows(kLineRows, kFalloffRows, kTail);
// All rows 0 to 6 form one column arrangement with two pairs in 96 pixels; the colour picker
// starts at index 7.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 6, .height = 96, .rowHeight = 16,
                                   .arrangement = PanelGroup::kColumnRows, .pairs = 2},
                                  PickerGroup(7, "Color")};
}  // namespace

// The colour carries channel labels; the overlay descriptor is {2, 0}.
constinit const RowPanelSpec kGradientPanel{'grad', "Gradient", "Gradient", kRows, kGroups,
    PanelColour{false, 0.5, 0.3, 0.05, {"Red:", "Green:", "Blue:"}}, PanelOverlay{2, 0}};
