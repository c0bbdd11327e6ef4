// 'grex' Grad Exposure: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
// Stops heads the value list at index 0 and reuses the exposure-compensation help text.
constexpr PanelRow kHead[] = {{.label = "Stops:", .minimum = -16, .maximum = 16, .value = 0, .decimals = 2,
                               .help = kExposureCompensationHelp}};
constexpr auto kRows = JoinRows(kHead, kLineRows, kFalloffRows);
// Stops stands alone in 32 pixels; rows 1 to 5 use the point arrangement with lastDecimalOffset
// 22; the colour-balance picker starts at index 7.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 0, .height = 32, .rowHeight = 16},
                                  {.first = 1, .last = 5, .height = 64, .rowHeight = 16, .arrangement = PanelGroup::kPointRows,
                                   .lastDecimalOffset = 22},
                                  PickerGroup(7, "Color Balance")};
}  // namespace

// The overlay descriptor is {2, 1}, and the colour defaults to white with channel labels.
constinit const RowPanelSpec kGradExposurePanel{'grex', "Grad Exposure", "GradExposure", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}, PanelOverlay{2, 1}};
