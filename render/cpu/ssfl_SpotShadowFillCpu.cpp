// 'ssfl' SpotShadowFill: processor render.
#include "core/tools/ssfl_SpotShadowFill.h"

namespace Algorithm {

void SpotShadowFill::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
