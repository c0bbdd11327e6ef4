// 'ashl' AutoShoulder: processor render.
#include "core/tools/ashl_AutoShoulder.h"

namespace Algorithm {

void AutoShoulder::RenderCpu(Pipeline&, CpuContext&) {}

void AutoShoulder::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
