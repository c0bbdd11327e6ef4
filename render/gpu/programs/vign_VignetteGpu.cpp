// 'vign' Vignette: graphics-card program.
#include "core/tools/vign_Vignette.h"

namespace Algorithm {

void Vignette::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
