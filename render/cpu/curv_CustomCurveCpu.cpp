// 'curv' CustomCurve: processor render.
#include "core/tools/curv_CustomCurve.h"

#include <cmath>

#include "render/cpu/CurveToolCommon.h"

namespace Algorithm {

namespace {

// The curve's working space. The tool's stored default is 0 (the panel starts at 2.2), and a power of
// 0, below 0 or not finite would turn every pixel into 0, 1 or NaN: such a space means no space at all.
float GammaSpace(double value) {
    const float gamma = static_cast<float>(value);
    return gamma > 0.0f && std::isfinite(gamma) ? gamma : 1.0f;
}

}  // namespace

void CustomCurve::RenderCpu(Pipeline&, CpuContext& context) {
    const float gamma = GammaSpace(Value(36));
    double curve[CurveTableCache::kSourceValueCount];
    for (int i = 0; i < CurveTableCache::kSourceValueCount; ++i) curve[i] = Value(i);
    try {
        curveCache.BuildCurveLut(curve);
    } catch (...) {
        return;  // no tables: the image keeps its pixels
    }
    CurveTool::ApplyCurve(context, CurveTool::LookupOf(curveCache, gamma));
}

}  // namespace Algorithm
