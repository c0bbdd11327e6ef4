// 'ouga' OutputGamma: processor render.
#include "core/tools/ouga_OutputGamma.h"

namespace Algorithm {

void OutputGamma::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
