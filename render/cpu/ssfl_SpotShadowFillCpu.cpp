// 'ssfl' SpotShadowFill: processor render.
#include "core/tools/ssfl_SpotShadowFill.h"

#include "render/cpu/CurveToolCommon.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

// The shadow fill of ShadowFill inside a soft spot. Only the fill and the colour (values 0, 7..9) shape
// the curve, so moving or reshaping the spot reuses the tables.
void SpotShadowFill::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    const PointTool::FrameGeometry g = PointTool::Geometry(pipeline, context);
    double curve[CurveTableCache::kSourceValueCount];
    CurveTool::FillCurveValues(Value(0), Value(7), Value(8), Value(9), curve);
    curveCache.BuildCurveLut(curve);

    CurveSpot spot;
    spot.centreX = static_cast<float>(g.X(Value(1)));
    spot.centreY = static_cast<float>(g.RowY(Value(2)));
    spot.radius = static_cast<float>(Value(3) * 0.5 * g.Diagonal());
    spot.horizontalScale = static_cast<float>(g.aspect);
    spot.feather = static_cast<float>(Value(4));
    spot.midpoint = static_cast<float>(Value(5));
    spot.strength = static_cast<float>(Value(6) * 0.01);
    CurveTool::ApplyCurveInSpot(context, CurveTool::LookupOf(curveCache, 2.2f), spot);
}

}  // namespace Algorithm
