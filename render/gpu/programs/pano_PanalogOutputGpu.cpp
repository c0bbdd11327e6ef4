// 'pano' PanalogOutput: graphics-card program.
#include "core/tools/pano_PanalogOutput.h"

namespace Algorithm {

void PanalogOutput::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
