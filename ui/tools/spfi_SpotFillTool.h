// 'spfi' Spot Fill: panel with on-image handles.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kSpotFillPanel;
