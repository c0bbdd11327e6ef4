// 'fltr' ColorFilter: graphics-card program.
#include "core/tools/fltr_ColorFilter.h"

namespace Algorithm {

void ColorFilter::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
