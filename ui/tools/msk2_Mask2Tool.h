// 'msk2' Mask 2: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kMask2Panel;
