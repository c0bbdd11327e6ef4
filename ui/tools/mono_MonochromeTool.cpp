// 'mono' Black & White: panel.
#include "ui/tools/RowPanels.h"

namespace {
// With no rows, the picker group is the only group and it starts at index 0.
constexpr PanelGroup kGroups[] = {PickerGroup(0, "Component Balance")};
}  // namespace

// The starting weights 0.2126, 0.7152 and 0.0722 for red, green and blue add up to exactly 1.
constinit const RowPanelSpec kMonochromePanel{'mono', "Black & White", "Black&White", {}, kGroups,
    PanelColour{false, 0.2126, 0.7152, 0.0722, {"Red Component:", "Green Component:", "Blue Component:"}}};
