// 'pola' Sky Filter: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kPolarizerPanel;
