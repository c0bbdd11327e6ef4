// 'diff' Diffusion: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kDiffusionPanel;
