// 'intr' Intermediate: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kIntermediatePanel;
