// 'grad' Gradient: graphics-card program.
#include "core/tools/grad_Gradient.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ShapeToolsCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void Gradient::BuildGpuProgram(Pipeline& p) {
    const ShapeTool::PassGeometry g = ShapeTool::Geometry(p);
    // Both end points are mapped through the pass geometry, X for columns and RowY for rows, and
    // the aspect is passed on with them.
    const double x0 = g.X(Value(0)), y0 = g.RowY(Value(1)), x1 = g.X(Value(2)), y1 = g.RowY(Value(3)), aspect = g.aspect;
    // Amount is a percentage (50 gives 0.5); Value(6) is skipped here because it is applied after
    // the program.
    const double falloff = Value(4), amount = Value(5) / 100.0, r = Value(7), gr = Value(8), b = Value(9);
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitGradient(x0, y0, x1, y1, falloff, amount, r, gr, b, aspect);
    });
    // The boost joins the pipeline's gain in stops once the gradient is written: Value(6) = 1
    // doubles it.
    p.AddGain(std::exp2(Value(6)));
}

}  // namespace Algorithm
