// 'vign' Vignette: graphics-card program.
#include "core/tools/vign_Vignette.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ShapeToolsCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// Centre and radius pass through the pass geometry, and amount is a percentage, so 50 gives 0.5.
// The shape skips Value 6, which is read only at the end.
void Vignette::BuildGpuProgram(Pipeline& p) {
    const ShapeTool::PassGeometry g = ShapeTool::Geometry(p);
    const double cx = g.X(Value(0)), cy = g.RowY(Value(1)), radius = g.Radius(Value(2)), aspect = g.aspect;
    const double spread = Value(3), falloff = Value(4), amount = Value(5) / 100.0;
    const double r = Value(7), gr = Value(8), b = Value(9);
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitVignette(cx, cy, radius, aspect, spread, falloff, amount, r, gr, b);
    });
    // The exposure, in stops, becomes a gain added after the vignette: 1 gives 2 and -1 gives 0.5.
    p.AddGain(std::exp2(Value(6)));
}

}  // namespace Algorithm
