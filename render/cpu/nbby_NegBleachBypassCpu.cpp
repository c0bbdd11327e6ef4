// 'nbby' NegBleachBypass: processor render.
#include "core/tools/nbby_NegBleachBypass.h"

namespace Algorithm {

void NegBleachBypass::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
