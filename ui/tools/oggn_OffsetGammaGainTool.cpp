// 'oggn' Offset-Gamma-Gain: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The shared corrector rows, labelled red, green and blue offset.
constexpr auto kRows = CorrectorRows("Red Offset:", "Green Offset:", "Blue Offset:");
// Its groups are built from the "Offset" name.
constexpr auto kGroups = CorrectorGroups("Offset");
}  // namespace

constinit const RowPanelSpec kOffsetGammaGainPanel{'oggn', "Offset-Gamma-Gain", "OffsGammaGain", kRows, kGroups};
