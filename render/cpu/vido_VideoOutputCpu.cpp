// 'vido' VideoOutput: processor render.
#include "core/tools/vido_VideoOutput.h"

namespace Algorithm {

void VideoOutput::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
