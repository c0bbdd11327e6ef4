// 'ascs' ASC_Saturation: graphics-card program.
#include "core/tools/ascs_ASC_Saturation.h"

namespace Algorithm {

void ASC_Saturation::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
