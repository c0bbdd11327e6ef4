// '3stp' ThreeStripProcess: processor render.
#include "core/tools/3stp_ThreeStripProcess.h"

namespace Algorithm {

void ThreeStripProcess::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
