// '2stp' TwoStripProcess: graphics-card program.
#include "core/tools/2stp_TwoStripProcess.h"

namespace Algorithm {

void TwoStripProcess::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
