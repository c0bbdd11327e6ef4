// 'blby' BleachBypass: processor render.
#include "core/tools/blby_BleachBypass.h"

namespace Algorithm {

void BleachBypass::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
