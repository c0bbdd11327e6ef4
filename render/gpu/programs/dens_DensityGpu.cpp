// 'dens' Density: graphics-card program.
#include "core/tools/dens_Density.h"

namespace Algorithm {

void Density::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
