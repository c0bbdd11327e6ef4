// 'chab' ChromaticAberration: processor render.
#include "core/tools/chab_ChromaticAberration.h"

namespace Algorithm {

void ChromaticAberration::RenderCpu(Pipeline&, CpuContext&) {}

void ChromaticAberration::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

}  // namespace Algorithm
