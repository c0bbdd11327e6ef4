// 'msk2' Mask2: processor render.
#include "core/tools/msk2_Mask2.h"

namespace Algorithm {

void Mask2::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
