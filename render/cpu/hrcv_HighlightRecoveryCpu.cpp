// 'hrcv' HighlightRecovery: processor render.
#include "core/tools/hrcv_HighlightRecovery.h"

namespace Algorithm {

void HighlightRecovery::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
