// 'spfi' SpotFill: graphics-card program.
#include "core/tools/spfi_SpotFill.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ShapeToolsCommon.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace Algorithm {

// Value 0, the level, is passed as read, while Value 1 is exposure in stops, so 1 gives gain 2.
// The colour is read last, as values 8 to 10, but EmitSpotFill takes it right after the gain and
// ahead of the shape.
void SpotFill::BuildGpuProgram(Pipeline& p) {
    const ShapeTool::PassGeometry g = ShapeTool::Geometry(p);
    const double level = Value(0), gain = std::exp2(Value(1)), cx = g.X(Value(2)), cy = g.RowY(Value(3));
    const double radius = g.Radius(Value(4)), aspect = g.aspect, spread = Value(5), falloff = Value(6);
    const double amount = Value(7) / 100.0, r = Value(8), gr = Value(9), b = Value(10);
    ToolProgram::WriteInOpenProgram(p, [=](LowLevelShader& s) {
        s.EmitSpotFill(level, gain, r, gr, b, cx, cy, radius, aspect, spread, falloff, amount);
    });
}

}  // namespace Algorithm
