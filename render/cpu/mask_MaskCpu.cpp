// 'mask' Mask: processor render.
#include "core/tools/mask_Mask.h"

#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ToolValues.h"

namespace Algorithm {

// Points A and B (values 3..6) span the shape's axis; the radius (value 7) is its half width in percent
// of the working width. Unlike Mask2 the points are used as stored even when rows run bottom first.
void Mask::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    PointTool::FrameGeometry g = PointTool::Geometry(pipeline, context);
    g.flipped = false;
    context.ShapeMask(ToolValues::Truncated(Value(0)), ToolValues::Truncated(Value(1)), g.X(Value(3)), g.Y(Value(4)),
                      g.X(Value(5)), g.Y(Value(6)), Value(7) * 0.01 * g.width, Value(8) * 0.01, Value(9) * 0.01,
                      ToolValues::On(Value(2)) ? 1 : 0, g.aspect, static_cast<float>(Value(10)), nullptr);
}

}  // namespace Algorithm
