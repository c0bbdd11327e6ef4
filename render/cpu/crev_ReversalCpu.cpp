// 'crev' Reversal: processor render.
#include "core/tools/crev_Reversal.h"

namespace Algorithm {

void Reversal::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
