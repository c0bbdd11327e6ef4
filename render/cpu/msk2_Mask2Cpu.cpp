// 'msk2' Mask2: processor render.
#include "core/tools/msk2_Mask2.h"

#include <cmath>
#include <numbers>

#include "render/cpu/CpuContext.h"
#include "render/cpu/MaskKeyCommon.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ToolValues.h"

namespace Algorithm {

// A shape by centre, two radii and an angle. The operation takes an axis, so the ends of the second
// radius, turned by the angle, become its points; with rows bottom first the centre's y and the angle
// are mirrored so the mask lands where it does on a top-first frame.
void Mask2::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    const PointTool::FrameGeometry g = PointTool::Geometry(pipeline, context);
    const double degrees = g.flipped ? -Value(7) : Value(7);
    const double angle = degrees * std::numbers::pi / 180.0;
    const double cx = g.X(Value(3)), cy = g.RowY(Value(4));
    const double rx = Value(5) * 0.01 * g.width, ry = Value(6) * 0.01 * g.height;
    const double dx = -std::sin(angle) * ry / g.aspect, dy = std::cos(angle) * ry;
    context.ShapeMask(ToolValues::Rounded(Value(0)), ToolValues::Rounded(Value(1)), cx + dx, cy + dy, cx - dx, cy - dy,
                      rx, Value(8) * 0.01, Value(9) * 0.01, ToolValues::On(Value(2)) ? 1 : 0, g.aspect,
                      static_cast<float>(Value(10)), MaskKey::ChosenImage(context, ToolValues::Rounded(Value(11))));
}

}  // namespace Algorithm
