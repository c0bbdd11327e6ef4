// 'dsat' Ranged Saturation: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kDesaturateRangePanel;
