// 'vidp' VideoPreview: processor render.
#include "core/tools/vidp_VideoPreview.h"

namespace Algorithm {

void VideoPreview::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
