// 'shfl' ShadowFill: processor render.
#include "core/tools/shfl_ShadowFill.h"

#include "render/cpu/CurveToolCommon.h"

namespace Algorithm {

// The lift always works in gamma 2.2, whatever the picture. A table that cannot be built is an error
// of the render, not of one step, and leaves it.
void ShadowFill::RenderCpu(Pipeline&, CpuContext& context) {
    double curve[CurveTableCache::kSourceValueCount];
    CurveTool::FillCurveValues(Value(0), Value(1), Value(2), Value(3), curve);
    curveCache.BuildCurveLut(curve);
    CurveTool::ApplyCurve(context, CurveTool::LookupOf(curveCache, 2.2f));
}

}  // namespace Algorithm
