// 'flex' Lightflex: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kLightflexPanel;
