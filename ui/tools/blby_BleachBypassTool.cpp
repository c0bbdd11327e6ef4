// 'blby' Print Bleach Bypass: panel; the negative's panel shares its rows.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    kSilverRetentionRow,
    ExposureCompensationRow(1),
};
}  // namespace

constinit const RowPanelSpec kBleachBypassPanel{'blby', "Print Bleach Bypass", "PrBlchBypass", kRows};
