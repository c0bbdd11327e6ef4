#pragma once
#include <span>

#include "core/tools/ToolBase.h"

// One tool kind of the closed catalogue.
struct ToolKind {
    ToolId id;
    const char* className;
    int valueCount;
    PipelineScope::ToolBase* (*make)();  // a new tool with every value at its default
};

// The 66 kinds, in the order CreateTool tests them. The only table that maps ids to classes:
// the factory, the look files and the panels all go through it.
std::span<const ToolKind> ToolCatalogue();

// The kind of an id, or null when the id is not one of the 66.
const ToolKind* FindToolKind(ToolId id);

// A new tool of the id's kind with every value at its default; null (nothing allocated) for an id
// outside the catalogue. The caller owns the tool. An allocation failure propagates as std::bad_alloc.
PipelineScope::ToolBase* CreateTool(ToolId id);
