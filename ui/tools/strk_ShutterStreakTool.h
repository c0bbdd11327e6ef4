// 'strk' Shutter Streak: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kShutterStreakPanel;
