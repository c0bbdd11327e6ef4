// 'shfl' Fill Light: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kShadowFillPanel;
