// 'fgrn' FilmGrain: processor render.
#include "core/tools/fgrn_FilmGrain.h"

namespace Algorithm {

void FilmGrain::RenderCpu(Pipeline&, CpuContext&) {}

void FilmGrain::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
