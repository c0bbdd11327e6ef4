// '3stp' 3-Strip Process: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kThreeStripProcessPanel;
