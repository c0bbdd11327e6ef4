// 'dif2' Diffusion, second panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kDiffusion2Panel;
