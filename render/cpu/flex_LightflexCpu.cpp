// 'flex' Lightflex: processor render.
#include "core/tools/flex_Lightflex.h"

namespace Algorithm {

void Lightflex::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
