// 'vidp' VideoPreview: graphics-card program.
#include "core/tools/vidp_VideoPreview.h"

namespace Algorithm {

void VideoPreview::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
