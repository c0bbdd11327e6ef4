// 'fltr' ColorFilter: processor render.
#include "core/tools/fltr_ColorFilter.h"

namespace Algorithm {

void ColorFilter::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
