// 'ssfl' SpotShadowFill: graphics-card program.
#include "core/tools/ssfl_SpotShadowFill.h"

namespace Algorithm {

void SpotShadowFill::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
