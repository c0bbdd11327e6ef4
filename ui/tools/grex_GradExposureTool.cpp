// 'grex' Grad Exposure: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kHead[] = {{.label = "Stops:", .minimum = -16, .maximum = 16, .value = 0, .decimals = 2, .help = kExposureCompensationHelp}};
constexpr auto kRows = JoinRows(kHead, kLineRows, kFalloffRows);
constexpr PanelGroup kGroups[] = {{0, 0, 32, nullptr, 50, 16},
                                  {1, 5, 64, nullptr, 50, 16, 22, PanelGroup::kPointRows, 0, false, 22},
                                  PickerGroup(7, "Color Balance")};
}  // namespace

constinit const RowPanelSpec kGradExposurePanel{'grex', "Grad Exposure", "GradExposure", kRows, kGroups,
    PanelColour{false, 1, 1, 1, {"Red:", "Green:", "Blue:"}}, PanelOverlay{2, 1}};
