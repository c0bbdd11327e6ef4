// 'mask' Mask: graphics-card program.
#include "core/tools/mask_Mask.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/programs/MaskToolsCommon.h"

namespace Algorithm {

// The weight of the shape on the axis from point A to point B into t1, for the caller to blend by;
// the picture is left alone. Rows stored bottom first do not move the points (the processor's mask
// does not mirror them either).
void Mask::BuildGpuProgram(Pipeline& p) {
    double w = 0.0, h = 0.0;
    MaskTool::PassSize(p, w, h);
    const double a = p.PixelAspect();
    const double ax = (Value(3) / 100.0 + 0.5) * w, ay = (Value(4) / 100.0 + 0.5) * h;
    const double bx = (Value(5) / 100.0 + 0.5) * w, by = (Value(6) / 100.0 + 0.5) * h;
    MaskTool::Shape shape;
    shape.ellipse = ToolValues::Truncated(Value(0)) == 1;
    shape.invert = Value(2) == 1.0;
    shape.centreX = (ax + bx) / 2.0;
    shape.centreY = (ay + by) / 2.0;
    // The axis from the centre to A, measured from the vertical.
    const double dx = (ax - shape.centreX) * a, dy = ay - shape.centreY;
    shape.halfAcross = Value(7) / 100.0 * w * a;
    shape.halfAlong = std::sqrt(dx * dx + dy * dy);
    shape.angle = std::atan2(dx, dy);
    shape.featherSize = Value(8);
    shape.featherDirection = Value(9);
    MaskTool::WriteWeight(p, shape);
}

}  // namespace Algorithm
