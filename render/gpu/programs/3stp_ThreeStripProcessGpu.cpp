// '3stp' ThreeStripProcess: graphics-card program.
#include "core/tools/3stp_ThreeStripProcess.h"

namespace Algorithm {

void ThreeStripProcess::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
