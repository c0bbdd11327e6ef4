// 'cino' CineonOutput: graphics-card program.
#include "core/tools/cino_CineonOutput.h"

namespace Algorithm {

void CineonOutput::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
