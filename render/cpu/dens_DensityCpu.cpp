// 'dens' Density: processor render.
#include "core/tools/dens_Density.h"

namespace Algorithm {

void Density::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
