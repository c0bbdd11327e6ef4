// 'mask' Mask: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kMaskPanel;

// The shape and mode choices and the invert switch both mask panels start with.
inline constexpr const char* kMaskShapes[] = {"Rectangle", "Ellipse"};
inline constexpr const char* kMaskModes[] = {"Apply", "Show"};
inline constexpr PanelRow kMaskHead[] = {ListRow("Shape:", kMaskShapes, 0), ListRow("Mode:", kMaskModes, 0),
                                         BoolRow("Invert:", false)};
