// 'lift' PerceptualLift: processor render.
#include "core/tools/lift_PerceptualLift.h"

namespace Algorithm {

void PerceptualLift::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
