// 'lgg2' LGG2: processor render.
#include "core/tools/lgg2_LGG2.h"

namespace Algorithm {

void LGG2::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
