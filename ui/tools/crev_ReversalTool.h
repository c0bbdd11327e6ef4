// 'crev' Color Reversal: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kReversalPanel;
