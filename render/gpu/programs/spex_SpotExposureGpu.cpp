// 'spex' SpotExposure: graphics-card program.
#include "core/tools/spex_SpotExposure.h"

namespace Algorithm {

void SpotExposure::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
