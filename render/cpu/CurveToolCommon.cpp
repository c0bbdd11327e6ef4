/*
 * Shared curve-tool steps: the shadow-fill curve values, a kernel lookup built from a table cache,
 * and the curve run in place over the context's current image through PointTool::OpenStep, with
 * any throw dropped.
 */
#include "render/cpu/CurveToolCommon.h"

#include <algorithm>

#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"

namespace CurveTool {

void FillCurveValues(double fill, double red, double green, double blue, double values[CurveTableCache::kSourceValueCount]) {
    // Every value but one per colour curve stays zero; with fill 50 and red 1, f is 1.5 and
    // values[10] becomes 1.5.
    std::fill(values, values + CurveTableCache::kSourceValueCount, 0.0);
    const double f = 0.03 * fill;
    values[9 + 1] = red * f;
    values[18 + 1] = green * f;
    values[27 + 1] = blue * f;
}

CurveLookup LookupOf(const CurveTableCache& cache, float power) {
    CurveLookup lookup;
    for (int c = 0; c < 3; ++c) {
        // The lookup holds the cache's raw table pointers, so the cache must outlive the lookup.
        lookup.tables[c] = cache.tables[c].get();
        lookup.endValue[c] = cache.EndValues()[c];
        lookup.endSlope[c] = cache.EndSlopes()[c];
    }
    lookup.entryCount = cache.entryCount;
    lookup.power = power;
    return lookup;
}

void ApplyCurve(CpuContext& context, const CurveLookup& lookup) {
    try {
        KernelRegion region;
        if (PointTool::OpenStep(context, region)) CurveLUT(region, lookup);
    } catch (...) {
    }
}

void ApplyCurveInSpot(CpuContext& context, const CurveLookup& lookup, const CurveSpot& spot) {
    try {
        KernelRegion region;
        if (PointTool::OpenStep(context, region)) CurveLUTVignette(region, lookup, spot);
    } catch (...) {
    }
}

}  // namespace CurveTool
