#pragma once
#include "ui/panels/LookPane.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolTray.h"

// The tools' own classes behind the panes the panels hand back, for tests that look inside them.
inline ToolControl* ToolOf(ToolPane* pane) { return dynamic_cast<ToolControl*>(pane); }
inline ToolChain* ChainOf(const LookPane& look) { return dynamic_cast<ToolChain*>(look.Chain()); }
inline ToolTray* TrayOf(const LookPane& look) { return dynamic_cast<ToolTray*>(look.GetToolTray()); }
