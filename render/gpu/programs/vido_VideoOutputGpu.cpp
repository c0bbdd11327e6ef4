// 'vido' VideoOutput: graphics-card program.
#include "core/tools/vido_VideoOutput.h"

namespace Algorithm {

void VideoOutput::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
