// 'tele' Telecine: processor render.
#include "core/tools/tele_Telecine.h"

namespace Algorithm {

void Telecine::RenderCpu(Pipeline&, CpuContext&) {}

void Telecine::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
