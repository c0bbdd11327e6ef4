// 'ccon' Color Contrast: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kColorContrastPanel;
