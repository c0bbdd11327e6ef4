// 'spex' SpotExposure: graphics-card program.
#include "core/tools/spex_SpotExposure.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ShapeToolsCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// Centre and radius go through the pass geometry, so tool values become pass coordinates. Exposure
// is in stops: Value 0 of 1 gives gain 2, and -1 gives 0.5. Amount is a percentage, so 75 gives
// 0.75.
void SpotExposure::BuildGpuProgram(Pipeline& p) {
    const ShapeTool::PassGeometry g = ShapeTool::Geometry(p);
    const double gain = std::exp2(Value(0)), cx = g.X(Value(1)), cy = g.RowY(Value(2)), radius = g.Radius(Value(3));
    const double aspect = g.aspect, spread = Value(4), falloff = Value(5), amount = Value(6) / 100.0;
    const double r = Value(7), gr = Value(8), b = Value(9);
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitSpotExposure(gain, cx, cy, radius, aspect, spread, falloff, amount, r, gr, b);
    });
}

}  // namespace Algorithm
