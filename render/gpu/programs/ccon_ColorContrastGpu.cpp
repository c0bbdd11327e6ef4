// 'ccon' ColorContrast: graphics-card program.
#include "core/tools/ccon_ColorContrast.h"

namespace Algorithm {

void ColorContrast::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
