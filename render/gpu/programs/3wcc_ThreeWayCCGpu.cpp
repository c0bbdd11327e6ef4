// '3wcc' ThreeWayCC: graphics-card program.
#include "core/tools/3wcc_ThreeWayCC.h"

namespace Algorithm {

void ThreeWayCC::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
