// '3wcc' 3-Way Color Corrector: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kThreeWayCCPanel;
