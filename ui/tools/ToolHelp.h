#pragma once
#include "core/tools/ToolId.h"
#include "ui/toolkit/HelpEntry.h"

// The help entry of a tool kind, shown over its tile: the panels' "Tool" entry for a kind without
// one of its own. Entries live for the whole run, in the catalogue's current language.
const HelpEntry* ToolHelpEntry(ToolId id);

// The entry a row's help topic names (ToolControl::ParameterHelp), or null for an unknown topic.
const HelpEntry* ToolRowHelpEntry(const char* topic);
