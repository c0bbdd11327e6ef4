// '3stp' 3-Strip Process: panel.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kSigned, "Strength:", "%", -100, 100, 10, 2, 201, 1, 5},
    ExposureCompensationRow(0),
};
constexpr PanelGroup kGroups[] = {{0, 1, 50, nullptr, 55, 17, 27}};
}  // namespace

constinit const RowPanelSpec kThreeStripProcessPanel{'3stp', "3-Strip Process", "3StripProc", kRows, kGroups};
