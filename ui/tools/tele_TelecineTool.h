// 'tele' Telecine Net: panel.
#pragma once
#include "ui/tools/RowPanel.h"

extern const RowPanelSpec kTelecinePanel;
