// 'spex' Spot Exposure: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
// Stops run from −16 to 16 and reuse the exposure compensation help text.
constexpr PanelRow kHead[] = {{.label = "Stops:", .minimum = -16, .maximum = 16, .value = 0, .decimals = 2,
                               .help = kExposureCompensationHelp}};
// Stops come first, then the shared spot rows and falloff rows, joined at compile time.
constexpr auto kRows = JoinRows(kHead, kSpotRows, kFalloffRows);
// Row 0 sits alone in a 32-pixel group. Rows 1–5 use the spot arrangement at 16 pixels per row.
// The colour balance picker starts at 7.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 0, .height = 32, .rowHeight = 16},
                                  {.first = 1, .last = 5, .height = 80, .rowHeight = 16, .arrangement = PanelGroup::kSpotRows},
                                  PickerGroup(7, "Color Balance")};
}  // namespace

// The colour starts at white, labelled red, green and blue.
constinit const RowPanelSpec kSpotExposurePanel{'spex', "Spot Exposure", "SpotExposure", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}, 1}, PanelOverlay{1, 1}};
