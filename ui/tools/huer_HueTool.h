// 'huer' Hue Rotation: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kHuePanel;
