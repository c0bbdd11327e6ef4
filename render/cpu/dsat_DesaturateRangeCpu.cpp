// 'dsat' DesaturateRange: processor render.
#include "core/tools/dsat_DesaturateRange.h"

namespace Algorithm {

void DesaturateRange::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
