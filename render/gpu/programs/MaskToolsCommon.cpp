// The shape weight the mask tools write into t1, shared by 'mask' and 'msk2'.
#include "render/gpu/programs/MaskToolsCommon.h"

#include <algorithm>
#include <cstdint>

#include "core/pipeline/ColorMatrix4.h"
#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace MaskTool {

namespace {

// The band curve (1 - d)^(2d), the processor's mask falloff.
constexpr int32_t kFalloff = 4;

}  // namespace

void PassSize(Pipeline& pipeline, double& width, double& height) {
    int32_t w = 0, h = 0;
    pipeline.GetRenderSize(&w, &h, false);
    width = w;
    height = h;
}

void WriteWeight(Pipeline& pipeline, const Shape& shape) {
    const double aspect = pipeline.PixelAspect();
    const double across = std::max(2.0, shape.halfAcross), along = std::max(2.0, shape.halfAlong);
    // Band F = max(1, 4 size min(half sizes)) pixels, moved in or out by the direction.
    const double band = std::max(1.0, shape.featherSize * 0.04 * std::min(across, along));
    const double bias = band * (shape.featherDirection / 200.0 - 0.5);
    const double innerAcross = across + bias, innerAlong = along + bias;
    const double sx = 1.0 / std::max(1.0, band + innerAcross), sy = 1.0 / std::max(1.0, band + innerAlong);
    // Texel (i, j) is centred at (i + 0.5, j + 0.5), the processor weighs pixel (i, j) at (i, j): the
    // centre moves by half a texel so both weigh the same pixels.
    ColorMatrix4 frame;
    frame.SetIdentity();
    frame.SetOffset(-(shape.centreX + 0.5), -(shape.centreY + 0.5), 0.0);
    frame.ScaleRGB(aspect, 1.0, 1.0);
    frame.Rotate(shape.angle);
    frame.ScaleRGB(sx, sy, 1.0);
    LowLevelShader& s = *pipeline.ProgramBuilder();
    const double* m = &frame.m[0][0];
    const double innerX = std::max(0.0, innerAcross) * sx, innerY = std::max(0.0, innerAlong) * sy;
    if (shape.ellipse) s.EmitMaskEllipse(m, innerX, innerY, shape.invert, kFalloff);
    else s.EmitMaskRectangle(m, innerX, innerY, shape.invert, kFalloff);
}

}  // namespace MaskTool
