// 'grex' GradExposure: graphics-card program.
#include "core/tools/grex_GradExposure.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ShapeToolsCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

void GradExposure::BuildGpuProgram(Pipeline& p) {
    const ShapeTool::PassGeometry g = ShapeTool::Geometry(p);
    // Unlike a pipeline gain, 2^Value(0) is handed to the emitted step itself: Value(0) = -1 gives
    // 0.5.
    const double gain = std::exp2(Value(0)), x0 = g.X(Value(1)), y0 = g.RowY(Value(2)), x1 = g.X(Value(3)), y1 = g.RowY(Value(4));
    // Amount is a percentage, so 100 gives 1.
    const double aspect = g.aspect, falloff = Value(5), amount = Value(6) / 100.0;
    const double r = Value(7), gr = Value(8), b = Value(9);
    // The lambda captures every value by copy, so it does not rely on this call's locals whenever
    // it runs.
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitGradExposure(gain, x0, y0, x1, y1, falloff, amount, r, gr, b, aspect);
    });
}

}  // namespace Algorithm
