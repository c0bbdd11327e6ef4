// 'cdl1' PowerOffsetSlope: graphics-card program.
#include "core/tools/cdl1_PowerOffsetSlope.h"

namespace Algorithm {

void PowerOffsetSlope::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
