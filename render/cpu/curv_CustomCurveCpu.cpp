// 'curv' CustomCurve: processor render.
#include "core/tools/curv_CustomCurve.h"

namespace Algorithm {

void CustomCurve::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
