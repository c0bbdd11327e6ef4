// 'cont' Contrast: processor render.
#include "core/tools/cont_Contrast.h"

namespace Algorithm {

void Contrast::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
