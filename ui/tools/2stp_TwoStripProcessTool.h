// '2stp' 2-Strip Process: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kTwoStripProcessPanel;
