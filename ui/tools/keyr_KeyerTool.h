// 'keyr' Keyer: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kKeyerPanel;
