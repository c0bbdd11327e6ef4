#pragma once
#include <cstdint>
#include <memory>

#include "core/tools/IOBase.h"

class Pipeline;

// A copy of the Pipeline's I/O tool of that record (Pipeline::kInputTool, kOutputTool or kPreviewTool)
// with the values its links in force take from upstream, as a render would set them, while the
// Pipeline's own tools stay as they are: for a reader that must not write (caller holds renderLock).
// Null without that tool, or when no copy can be made.
std::unique_ptr<PipelineScope::IOBase> FollowingCopy(const Pipeline& pipeline, int32_t record);
