// 'vign' Vignette: processor render.
#include "core/tools/vign_Vignette.h"

namespace Algorithm {

void Vignette::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
