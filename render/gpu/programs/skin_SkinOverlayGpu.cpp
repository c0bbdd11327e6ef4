// 'skin' SkinOverlay: graphics-card program.
#include "core/tools/skin_SkinOverlay.h"

namespace Algorithm {

void SkinOverlay::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
