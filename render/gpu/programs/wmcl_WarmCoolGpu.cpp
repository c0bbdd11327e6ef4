// 'wmcl' WarmCool: graphics-card program.
#include "core/tools/wmcl_WarmCool.h"

namespace Algorithm {

void WarmCool::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
