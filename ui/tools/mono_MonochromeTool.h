// 'mono' Black & White: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kMonochromePanel;
