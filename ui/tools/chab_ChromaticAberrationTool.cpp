// 'chab' Chromatic Aberration: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Three signed rows, one per colour pair, each spanning -9999.9 to 9999.9, starting at 0 and shown
// to three decimals.
constexpr PanelRow kRows[] = {
    {.label = "Red/Cyan:", .minimum = -9999.9, .maximum = 9999.9, .value = 0, .decimals = 3},
    {.label = "Green/Magenta:", .minimum = -9999.9, .maximum = 9999.9, .value = 0, .decimals = 3},
    {.label = "Blue/Yellow:", .minimum = -9999.9, .maximum = 9999.9, .value = 0, .decimals = 3},
};
}  // namespace

constinit const RowPanelSpec kChromaticAberrationPanel{'chab', "Chromatic Aberration", "ChromaticAb", kRows};
