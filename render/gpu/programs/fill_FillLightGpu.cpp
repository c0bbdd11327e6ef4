// 'fill' FillLight: graphics-card program.
#include "core/tools/fill_FillLight.h"

namespace Algorithm {

void FillLight::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
