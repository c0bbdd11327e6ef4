// 'diff' Diffusion: graphics-card program.
#include "core/tools/diff_Diffusion.h"

namespace Algorithm {

void Diffusion::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
