// 'grex' GradExposure: processor render.
#include "core/tools/grex_GradExposure.h"

namespace Algorithm {

void GradExposure::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
