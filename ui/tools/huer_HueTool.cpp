// 'huer' Hue Rotation: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kDouble, "Offset:", "", -180, 180, 0, 1, 361, 1, 5},
};
constexpr PanelGroup kGroups[] = {{0, 0, 33, nullptr, 60, 17, 32}};
}  // namespace

constinit const RowPanelSpec kHuePanel{'huer', "Hue Rotation", "HueRotation", kRows, kGroups};
