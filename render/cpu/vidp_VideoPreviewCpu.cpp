// 'vidp' VideoPreview: processor render.
#include "core/tools/vidp_VideoPreview.h"

namespace Algorithm {

// The monitor encoding is the output encoding with the preview's own effective values.
void VideoPreview::RenderCpu(Pipeline& pipeline, CpuContext& context) { VideoOutput::RenderCpu(pipeline, context); }

}  // namespace Algorithm
