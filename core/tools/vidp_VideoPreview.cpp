// 'vidp' VideoPreview: model.
#include "core/tools/vidp_VideoPreview.h"

namespace Algorithm {

// Built whole as a video output, links included, then renamed.
VideoPreview::VideoPreview() { toolId = kId; }

PipelineScope::ToolBase* VideoPreview::Clone() const { return CloneIO(*this); }

}  // namespace Algorithm
