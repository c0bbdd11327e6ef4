// 'powk' PowerKey: graphics-card program.
#include "core/tools/powk_PowerKey.h"

namespace Algorithm {

void PowerKey::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
