// 'fgrn' Film Grain: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kFilmGrainPanel;
