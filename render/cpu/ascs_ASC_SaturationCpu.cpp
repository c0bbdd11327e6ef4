// 'ascs' ASC_Saturation: processor render.
#include "core/tools/ascs_ASC_Saturation.h"

namespace Algorithm {

void ASC_Saturation::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
