// 'ccon' ColorContrast: processor render.
#include "core/tools/ccon_ColorContrast.h"

namespace Algorithm {

void ColorContrast::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
