// 'oggn' Offset-Gamma-Gain: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kOffsetGammaGainPanel;
