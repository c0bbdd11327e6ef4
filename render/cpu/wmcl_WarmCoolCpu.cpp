// 'wmcl' WarmCool: processor render.
#include "core/tools/wmcl_WarmCool.h"

namespace Algorithm {

void WarmCool::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
