// 'rhsl' RangedHSL: processor render.
#include "core/tools/rhsl_RangedHSL.h"

namespace Algorithm {

void RangedHSL::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
