// 'keyr' Keyer: panel.
#include "ui/tools/RowPanels.h"

namespace {
// Twenty-five rows in this order: five hue rows, five saturation rows and five lightness rows,
// each set as centre, range and softness on either side, then source, the two clips, blur and the
// switches. Only the first fifteen rows carry names. Hue uses four decimals and caps its ranges at
// 0.5, while saturation and lightness use three decimals. Black clip tops out at 0.99 and white
// clip starts at 0.01, so neither can reach the far end of the other's range.
constexpr PanelRow kRows[] = {
    {.label = "Hue:", .minimum = 0, .maximum = 1, .value = 0.1, .decimals = 4, .name = "Hue"},
    {.label = "Hue Range -:", .minimum = 0, .maximum = 0.5, .value = 0.05, .decimals = 4, .name = "HueNegRange"},
    {.label = "Hue Range +:", .minimum = 0, .maximum = 0.5, .value = 0.05, .decimals = 4, .name = "HuePosRange"},
    {.label = "Hue Soft -:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 4, .name = "HueNegSoft"},
    {.label = "Hue Soft +:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 4, .name = "HuePosSoft"},
    // Saturation and lightness: centre, range either side, softness either side.
    {.label = "Sat:", .minimum = 0, .maximum = 1, .value = 0.5, .decimals = 3, .name = "Sat"},
    {.label = "Sat Range -:", .minimum = 0, .maximum = 1, .value = 0.3, .decimals = 3, .name = "SatNegRange"},
    {.label = "Sat Range +:", .minimum = 0, .maximum = 1, .value = 0.3, .decimals = 3, .name = "SatPosRange"},
    {.label = "Sat Soft -:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 3, .name = "SatNegSoft"},
    {.label = "Sat Soft +:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 3, .name = "SatPosSoft"},
    {.label = "Lum:", .minimum = 0, .maximum = 1, .value = 0.5, .decimals = 3, .name = "Lum"},
    {.label = "Lum Range -:", .minimum = 0, .maximum = 1, .value = 0.3, .decimals = 3, .name = "LumNegRange"},
    {.label = "Lum Range +:", .minimum = 0, .maximum = 1, .value = 0.3, .decimals = 3, .name = "LumPosRange"},
    {.label = "Lum Soft -:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 3, .name = "LumNegSoft"},
    {.label = "Lum Soft +:", .minimum = 0, .maximum = 1, .value = 0.2, .decimals = 3, .name = "LumPosSoft"},
    // Source and colour model are choices kept as real values, shown whole.
    {.label = "Source:", .minimum = 0, .maximum = 10, .value = 0, .decimals = 0},
    {.label = "Black Clip:", .minimum = 0, .maximum = 0.99, .value = 0, .decimals = 3},
    {.label = "White Clip:", .minimum = 0.01, .maximum = 1, .value = 1, .decimals = 3},
    {.label = "Blur:", .minimum = 0, .maximum = 100, .value = 0, .decimals = 1},
    BoolRow("Show Key:", true),
    {.label = "Color Model:", .minimum = 0, .maximum = 1, .value = 0, .decimals = 0},
    BoolRow("Disable Hue:", false),
    BoolRow("Disable Sat:", false),
    BoolRow("Disable Lum:", false),
    BoolRow("Invert:", false),
};
// One group spans rows 0 through 24, so last has to change whenever a row is added or removed. Its
// height is 17 for each of the 25 rows plus 16, which gives 17 × 25 + 16 = 441 pixels, while each
// row itself is drawn 16 high.
constexpr PanelGroup kGroups[] = {{.first = 0, .last = 24, .height = 17 * 25 + 16, .valueWidth = 60, .rowHeight = 16,
                                   .decimalOffset = 27}};
}  // namespace

// Binds the rows and the single group to the 'keyr' id.
constinit const RowPanelSpec kKeyerPanel{'keyr', "Keyer", "Keyer", kRows, kGroups};
