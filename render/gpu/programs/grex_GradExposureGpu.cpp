// 'grex' GradExposure: graphics-card program.
#include "core/tools/grex_GradExposure.h"

namespace Algorithm {

void GradExposure::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
