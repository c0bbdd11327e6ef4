// 'dif2' Diffusion2: graphics-card program.
#include "core/tools/dif2_Diffusion2.h"

namespace Algorithm {

void Diffusion2::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
