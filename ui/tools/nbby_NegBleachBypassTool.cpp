// 'nbby' Neg Bleach Bypass: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    kSilverRetentionRow,
    ExposureCompensationRow(-1),
};
}  // namespace

// The negative's look starts a stop under, the print's a stop over.
constinit const RowPanelSpec kNegBleachBypassPanel{'nbby', "Neg Bleach Bypass", "NegBlchBypass", kRows};
