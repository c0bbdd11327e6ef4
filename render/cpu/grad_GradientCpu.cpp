// 'grad' Gradient: processor render.
#include "core/tools/grad_Gradient.h"

namespace Algorithm {

void Gradient::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
