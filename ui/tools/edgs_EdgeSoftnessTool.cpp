// 'edgs' Edge Softness: panel with on-image handles.
#include "ui/tools/RowPanels.h"

namespace {
constexpr PanelRow kRows[] = {
    {PanelRow::kLog, "Blur Size:", "%", 0.1, 100, 3, 2, 400, 0.250376, 2.50376},
    {PanelRow::kInteger, "Quality:", "", 1, 10, 3, 0, 10},
    {PanelRow::kSigned, "Center X:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kSigned, "Y:", "%", -100, 100, 0, 1, 201, 1, 5},
    {PanelRow::kDouble, "Radius:", "", 0.01, 2, 1, 3, 1001, 0.00199, 0.00995},
    {PanelRow::kDouble, "Spread:", "", 0, 1, 0.5, 3, 1001, 0.001, 0.005},
};
constexpr PanelGroup kGroups[] = {{0, 1, 48, nullptr, 50, 16},
                                  {2, 5, 64, nullptr, 50, 16, 22, PanelGroup::kSpotRows}};
}  // namespace

constinit const RowPanelSpec kEdgeSoftnessPanel{'edgs', "Edge Softness", "EdgeSoftness", kRows, kGroups,
    std::nullopt, PanelOverlay{1, 2}};
