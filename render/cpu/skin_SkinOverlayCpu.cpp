// 'skin' SkinOverlay: processor render.
#include "core/tools/skin_SkinOverlay.h"

namespace Algorithm {

void SkinOverlay::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
