// 'curv' CustomCurve: graphics-card program.
#include "core/tools/curv_CustomCurve.h"

namespace Algorithm {

void CustomCurve::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
