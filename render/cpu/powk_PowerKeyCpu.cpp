// 'powk' PowerKey: processor render.
#include "core/tools/powk_PowerKey.h"

namespace Algorithm {

void PowerKey::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
