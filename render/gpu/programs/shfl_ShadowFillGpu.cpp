// 'shfl' ShadowFill: graphics-card program.
#include "core/tools/shfl_ShadowFill.h"

namespace Algorithm {

void ShadowFill::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
