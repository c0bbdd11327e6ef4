// 'test' Test: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kTestPanel;
