// 'popt' Pop: graphics-card program.
#include "core/tools/popt_Pop.h"

namespace Algorithm {

void Pop::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
