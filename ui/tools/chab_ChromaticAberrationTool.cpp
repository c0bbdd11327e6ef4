// 'chab' Chromatic Aberration: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Red/Cyan:", "", -9999.9, 9999.9, 0, 3, 1999981, 0.01, 0.05},
    {PanelRow::kDouble, "Green/Magenta:", "", -9999.9, 9999.9, 0, 3, 1999981, 0.01, 0.05},
    {PanelRow::kDouble, "Blue/Yellow:", "", -9999.9, 9999.9, 0, 3, 1999981, 0.01, 0.05},
};
}  // namespace

constinit const RowPanelSpec kChromaticAberrationPanel{'chab', "Chromatic Aberration", "ChromaticAb", kRows};
