// 'mask' Mask: processor render.
#include "core/tools/mask_Mask.h"

namespace Algorithm {

void Mask::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
