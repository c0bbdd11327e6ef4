// 'lggn' Lift-Gamma-Gain: panel.
#include "ui/tools/RowPanels.h"

namespace {
// The shared corrector rows, labelled red, green and blue lift.
constexpr auto kRows = CorrectorRows("Red Lift:", "Green Lift:", "Blue Lift:");
// Its groups are built from the "Lift" name.
constexpr auto kGroups = CorrectorGroups("Lift");
}  // namespace

constinit const RowPanelSpec kLiftGammaGainPanel{'lggn', "Lift-Gamma-Gain", "LiftGammaGain", kRows, kGroups};
