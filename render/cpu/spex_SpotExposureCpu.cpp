// 'spex' SpotExposure: processor render.
#include "core/tools/spex_SpotExposure.h"

namespace Algorithm {

void SpotExposure::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
