// 'shfl' ShadowFill: processor render.
#include "core/tools/shfl_ShadowFill.h"

namespace Algorithm {

void ShadowFill::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
