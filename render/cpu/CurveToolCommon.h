#pragma once
// Steps shared by the processor renders of the curve tools ('curv', 'shfl', 'ssfl').
#include "CpuRender/CpuTone.h"
#include "core/tools/CurveTableCache.h"
#include "core/tools/PipelineScope.h"

namespace CurveTool {

// The 36 curve values of a shadow fill: only each colour curve's shadows slider moves, by
// 0.03 x fill (percent) x the light colour's channel.
void FillCurveValues(double fill, double red, double green, double blue, double values[CurveTableCache::kSourceValueCount]);

// The kernel's view of a built table, looked up in the space of the given power.
CurveLookup LookupOf(const CurveTableCache& cache, float power);

// The curve over the current image in place. Nothing runs when no step can be opened; every failure
// of the step itself (no kernel object, no buffer) is dropped and the image keeps its pixels.
void ApplyCurve(CpuContext& context, const CurveLookup& lookup);
void ApplyCurveInSpot(CpuContext& context, const CurveLookup& lookup, const CurveSpot& spot);

}  // namespace CurveTool
