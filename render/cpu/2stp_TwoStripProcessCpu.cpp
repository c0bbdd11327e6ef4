// '2stp' TwoStripProcess: processor render.
#include "core/tools/2stp_TwoStripProcess.h"

namespace Algorithm {

void TwoStripProcess::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
