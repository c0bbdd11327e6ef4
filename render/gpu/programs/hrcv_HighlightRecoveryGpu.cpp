// 'hrcv' HighlightRecovery: graphics-card program.
#include "core/tools/hrcv_HighlightRecovery.h"

namespace Algorithm {

void HighlightRecovery::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
