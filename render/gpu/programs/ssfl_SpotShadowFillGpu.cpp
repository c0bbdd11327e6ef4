// 'ssfl' SpotShadowFill: graphics-card program.
#include "core/tools/ssfl_SpotShadowFill.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/CurveToolsCommon.h"
#include "render/gpu/programs/ShapeToolsCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// Shape and curve values interleave. Values 1 to 6 place and soften the spot through the pass
// geometry. Value 0 and values 7 to 9 start the lookup table.
void SpotShadowFill::BuildGpuProgram(Pipeline& p) {
    const ShapeTool::PassGeometry g = ShapeTool::Geometry(p);
    const double cx = g.X(Value(1)), cy = g.RowY(Value(2)), radius = g.Radius(Value(3)), aspect = g.aspect;
    const double spread = Value(4), falloff = Value(5), amount = Value(6) / 100.0;
    // The end values and slopes are read from curveCache after this call. The lambda captures
    // pointers into that cache, not copies of its arrays.
    CurveToolProgram::StartFillLookup(p, curveCache, Value(0), Value(7), Value(8), Value(9));
    const float* v = curveCache.EndValues();
    const float* s = curveCache.EndSlopes();
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& b) {
        using namespace CurveToolProgram;
        b.EmitSpotShadowFill(kTableUnit, kTableWidth, kTableRows, 2.2, v[0], s[0], v[1], s[1], v[2], s[2], cx, cy,
                             radius, aspect, spread, falloff, amount);
    });
}

}  // namespace Algorithm
