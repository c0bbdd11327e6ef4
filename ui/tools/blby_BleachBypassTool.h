// 'blby' Print Bleach Bypass: panel; the negative's panel shares its rows.
#pragma once
#include "ui/tools/RowPanel.h"

// The silver the bleach leaves in, as both bleach bypass panels show it.
inline constexpr PanelRow kSilverRetentionRow{PanelRow::kPercent, "Silver Retention:", "%", 0, 100, 50, 1, 101, 1, 5};

extern const RowPanelSpec kBleachBypassPanel;
