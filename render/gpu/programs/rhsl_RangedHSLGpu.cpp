// 'rhsl' RangedHSL: graphics-card program.
#include "core/tools/rhsl_RangedHSL.h"

namespace Algorithm {

void RangedHSL::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
