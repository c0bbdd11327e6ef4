// 'curv' CustomCurve: processor render.
#include "core/tools/curv_CustomCurve.h"

#include "render/cpu/CurveToolCommon.h"

namespace Algorithm {

// The curve of values 0..35 in the tool's gamma space. A table that cannot be built leaves the
// picture as it is.
void CustomCurve::RenderCpu(Pipeline&, CpuContext& context) {
    double curve[CurveTableCache::kSourceValueCount];
    for (int i = 0; i < CurveTableCache::kSourceValueCount; ++i) curve[i] = Value(i);
    try {
        curveCache.BuildCurveLut(curve);
    } catch (...) {
        return;
    }
    CurveTool::ApplyCurve(context, CurveTool::LookupOf(curveCache, GammaSpace()));
}

}  // namespace Algorithm
