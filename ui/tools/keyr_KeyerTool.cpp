// 'keyr' Keyer: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    Named({PanelRow::kDouble, "Hue:", "", 0, 1, 0.1, 4, 1001, 0.001, 0.005}, "Hue"),
    Named({PanelRow::kDouble, "Hue Range -:", "", 0, 0.5, 0.05, 4, 501, 0.001, 0.005}, "HueNegRange"),
    Named({PanelRow::kDouble, "Hue Range +:", "", 0, 0.5, 0.05, 4, 501, 0.001, 0.005}, "HuePosRange"),
    Named({PanelRow::kDouble, "Hue Soft -:", "", 0, 1, 0.2, 4, 1001, 0.001, 0.005}, "HueNegSoft"),
    Named({PanelRow::kDouble, "Hue Soft +:", "", 0, 1, 0.2, 4, 1001, 0.001, 0.005}, "HuePosSoft"),
    // Saturation and lightness: centre, range either side, softness either side.
    Named({PanelRow::kDouble, "Sat:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025}, "Sat"),
    Named({PanelRow::kDouble, "Sat Range -:", "", 0, 1, 0.3, 3, 201, 0.005, 0.025}, "SatNegRange"),
    Named({PanelRow::kDouble, "Sat Range +:", "", 0, 1, 0.3, 3, 201, 0.005, 0.025}, "SatPosRange"),
    Named({PanelRow::kDouble, "Sat Soft -:", "", 0, 1, 0.2, 3, 201, 0.005, 0.025}, "SatNegSoft"),
    Named({PanelRow::kDouble, "Sat Soft +:", "", 0, 1, 0.2, 3, 201, 0.005, 0.025}, "SatPosSoft"),
    Named({PanelRow::kDouble, "Lum:", "", 0, 1, 0.5, 3, 201, 0.005, 0.025}, "Lum"),
    Named({PanelRow::kDouble, "Lum Range -:", "", 0, 1, 0.3, 3, 201, 0.005, 0.025}, "LumNegRange"),
    Named({PanelRow::kDouble, "Lum Range +:", "", 0, 1, 0.3, 3, 201, 0.005, 0.025}, "LumPosRange"),
    Named({PanelRow::kDouble, "Lum Soft -:", "", 0, 1, 0.2, 3, 201, 0.005, 0.025}, "LumNegSoft"),
    Named({PanelRow::kDouble, "Lum Soft +:", "", 0, 1, 0.2, 3, 201, 0.005, 0.025}, "LumPosSoft"),
    // Source and colour model are choices kept as real values, shown whole.
    {PanelRow::kDouble, "Source:", "", 0, 10, 0, 0, 321, 0.03125, 0.15625},
    {PanelRow::kDouble, "Black Clip:", "", 0, 0.99, 0, 3, 397, 0.0025, 0.0125},
    {PanelRow::kDouble, "White Clip:", "", 0.01, 1, 1, 3, 397, 0.0025, 0.0125},
    {PanelRow::kDouble, "Blur:", "", 0, 100, 0, 1, 201, 0.5, 2.5},
    BoolRow("Show Key:", true),
    {PanelRow::kDouble, "Color Model:", "", 0, 1, 0, 0, 257, 0.00390625, 0.01953125},
    BoolRow("Disable Hue:", false),
    BoolRow("Disable Sat:", false),
    BoolRow("Disable Lum:", false),
    BoolRow("Invert:", false),
};
constexpr PanelGroup kGroups[] = {{0, 24, 17 * 25 + 16, nullptr, 60, 16, 27}};
}  // namespace

constinit const RowPanelSpec kKeyerPanel{'keyr', "Keyer", "Keyer", kRows, kGroups};
