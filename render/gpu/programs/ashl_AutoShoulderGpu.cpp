// 'ashl' AutoShoulder: graphics-card program.
#include "core/tools/ashl_AutoShoulder.h"

namespace Algorithm {

void AutoShoulder::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
