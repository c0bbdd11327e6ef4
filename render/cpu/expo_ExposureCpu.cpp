// 'expo' Exposure: processor render.
#include "core/tools/expo_Exposure.h"

#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

void Exposure::RenderCpu(Pipeline&, CpuContext& context) {
    if (ValueCount() >= 1) PointTool::ExposureStep(context, Value(0));
}

}  // namespace Algorithm
