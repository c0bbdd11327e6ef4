// 'grad' Gradient: graphics-card program.
#include "core/tools/grad_Gradient.h"

namespace Algorithm {

void Gradient::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
