// 'strk' ShutterStreak: processor render.
#include "core/tools/strk_ShutterStreak.h"

namespace Algorithm {

void ShutterStreak::RenderCpu(Pipeline&, CpuContext&) {}

void ShutterStreak::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
