// 'cdl1' PowerOffsetSlope: processor render.
#include "core/tools/cdl1_PowerOffsetSlope.h"

namespace Algorithm {

void PowerOffsetSlope::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
