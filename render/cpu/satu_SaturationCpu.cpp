// 'satu' Saturation: processor render.
#include "core/tools/satu_Saturation.h"

namespace Algorithm {

void Saturation::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
