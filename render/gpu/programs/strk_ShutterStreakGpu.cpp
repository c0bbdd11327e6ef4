// 'strk' ShutterStreak: graphics-card program.
#include "core/tools/strk_ShutterStreak.h"

namespace Algorithm {

void ShutterStreak::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
