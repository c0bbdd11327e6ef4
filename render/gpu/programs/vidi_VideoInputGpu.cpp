// 'vidi' VideoInput: graphics-card program.
#include "core/tools/vidi_VideoInput.h"

namespace Algorithm {

void VideoInput::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
