// 'dsat' DesaturateRange: graphics-card program.
#include "core/tools/dsat_DesaturateRange.h"

namespace Algorithm {

void DesaturateRange::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
