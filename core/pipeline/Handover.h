#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/tools/IOBase.h"
#include "core/tools/PipelineScope.h"
#include "core/tools/ToolBase.h"

// A new chain, new I/O tools, or both, built by the user-interface thread and installed by the
// render thread, so that neither waits for the other. The mark is the change queue's push count at
// the hand-over: records pushed before it are for what the hand-over replaces, those after it for
// the new parts.
struct PipelineScope::Handover {
    bool hasChain = false;
    std::vector<std::unique_ptr<ToolBase>> tools;
    std::unique_ptr<IOBase> io[3];  // by record: kInputTool, kOutputTool, kPreviewTool; null keeps
    uint64_t mark = 0;
    bool Empty() const { return !hasChain && !io[0] && !io[1] && !io[2]; }
};
