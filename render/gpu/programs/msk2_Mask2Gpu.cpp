// 'msk2' Mask2: graphics-card program.
#include "core/tools/msk2_Mask2.h"

#include "core/pipeline/Pipeline.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/programs/MaskToolsCommon.h"

namespace Algorithm {

// The weight of the shape by centre, two radii and an angle into t1, for the caller to blend by.
// With rows stored bottom first the centre's y and the angle are mirrored, so the shape lands where
// it does on a top-first frame.
void Mask2::BuildGpuProgram(Pipeline& p) {
    double w = 0.0, h = 0.0;
    MaskTool::PassSize(p, w, h);
    const bool flipped = p.rowsAscending == 1;
    const double centreY = flipped ? -Value(4) : Value(4);
    const double degrees = flipped ? -Value(7) : Value(7);
    MaskTool::Shape shape;
    shape.ellipse = ToolValues::Rounded(Value(0)) == 1;
    shape.invert = Value(2) == 1.0;
    shape.centreX = (Value(3) / 100.0 + 0.5) * w;
    shape.centreY = (centreY / 100.0 + 0.5) * h;
    shape.halfAcross = Value(5) / 100.0 * w * p.PixelAspect();
    shape.halfAlong = Value(6) / 100.0 * h;
    shape.angle = -degrees * 3.14159265358979 / 180.0;
    shape.featherSize = Value(8);
    shape.featherDirection = Value(9);
    MaskTool::WriteWeight(p, shape);
}

}  // namespace Algorithm
