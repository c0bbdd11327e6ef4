// 'film' SwingTilt: processor render.
#include "core/tools/film_SwingTilt.h"

namespace Algorithm {

void SwingTilt::RenderCpu(Pipeline&, CpuContext&) {}

void SwingTilt::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
