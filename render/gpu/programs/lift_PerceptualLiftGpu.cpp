// 'lift' PerceptualLift: graphics-card program.
#include "core/tools/lift_PerceptualLift.h"

namespace Algorithm {

void PerceptualLift::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
