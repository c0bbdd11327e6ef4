// 'ouga' OutputGamma: graphics-card program.
#include "core/tools/ouga_OutputGamma.h"

namespace Algorithm {

void OutputGamma::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
