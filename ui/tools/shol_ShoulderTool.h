// 'shol' Shoulder: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kShoulderPanel;
