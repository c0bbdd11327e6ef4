// 'vidp' VideoPreview: graphics-card program.
#include "core/tools/vidp_VideoPreview.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// The preview encodes like the output tool it follows.
void VideoPreview::BuildGpuProgram(Pipeline& p) { VideoOutput::BuildGpuProgram(p); }

}  // namespace Algorithm
