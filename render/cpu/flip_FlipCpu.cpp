// 'flip' Flip: processor render.
#include "core/tools/flip_Flip.h"

namespace Algorithm {

void Flip::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
