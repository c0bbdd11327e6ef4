// '3wcc' ThreeWayCC: processor render.
#include "core/tools/3wcc_ThreeWayCC.h"

namespace Algorithm {

void ThreeWayCC::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
