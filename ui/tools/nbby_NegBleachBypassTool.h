// 'nbby' Neg Bleach Bypass: panel.
#pragma once
#include "ui/tools/blby_BleachBypassTool.h"

extern const RowPanelSpec kNegBleachBypassPanel;
