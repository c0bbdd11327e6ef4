// 'lggn' Lift-Gamma-Gain: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kLiftGammaGainPanel;
