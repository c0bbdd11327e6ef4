// 'chab' Chromatic Aberration: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kChromaticAberrationPanel;
