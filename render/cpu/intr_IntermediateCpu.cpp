// 'intr' Intermediate: processor render.
#include "core/tools/intr_Intermediate.h"

namespace Algorithm {

void Intermediate::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
