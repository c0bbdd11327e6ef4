// 'vidi' VideoInput: processor render.
#include "core/tools/vidi_VideoInput.h"

namespace Algorithm {

void VideoInput::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
