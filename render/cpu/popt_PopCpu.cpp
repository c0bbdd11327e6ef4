// 'popt' Pop: processor render.
#include "core/tools/popt_Pop.h"

namespace Algorithm {

void Pop::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
