// 'diff' Diffusion: processor render.
#include "core/tools/diff_Diffusion.h"

#include "CpuRender/CpuRenderIntelF32.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

// The highlight bias raises the picture to a power before the blur and undoes it after the glow,
// so the glow leans toward the bright parts (bias above 0) or away from them.
struct Bias {
    bool on;
    float before, after;
    explicit Bias(double h)
        : on(h != 0.0),
          before(static_cast<float>(h < 0.0 ? 1.0 / (1.0 - h) : 1.0 + h)),
          after(static_cast<float>(h > 0.0 ? 1.0 / (1.0 + h) : 1.0 - h)) {}
};

void Power(const KernelRegion& region, float e) {
    const float exponent[4] = {e, e, e, 1.0f};
    CpuRender::PowVec(region, exponent);
}

// The region's source holds the blur; the sharp picture is `sharp`.
void Glow(const Diffusion& tool, const KernelRegion& region, const FloatBufferRGBA& sharp) {
    const float colour[4] = {static_cast<float>(tool.Value(6)), static_cast<float>(tool.Value(7)),
                             static_cast<float>(tool.Value(8)), 0.0f};
    CpuRender::Diffusion(region, sharp, static_cast<float>(0.16666666666666666 * tool.Value(1)),
                         static_cast<float>(tool.Value(3) * 0.01), static_cast<float>(tool.Value(2) * 0.01), colour);
}

// After the glow: the bias undone and the exposure compensation.
void Finish(const Diffusion& tool, CpuContext& context, const Bias& bias) {
    if (bias.on) Power(PointTool::OpenStepOrThrow(context), bias.after);
    PointTool::ExposureStep(context, tool.Value(5));
}

void CombineBand(CpuContext& tile, void* data) {
    const auto& tool = *static_cast<const Diffusion*>(data);
    const Bias bias(tool.Value(4));
    FloatBufferRGBA& sharp = ReducedPass::ReadOwnBand(tile);
    // The sharp band carries the same bias as the reduced copy.
    if (bias.on) {
        KernelRegion own;
        own.source = own.destination = &sharp;
        own.ClipToBuffers();
        Power(own, bias.before);
    }
    const KernelRegion region = ReducedPass::ScaleUpIntoStep(tile, tool.tileContext, tool.tileDownsample);
    Glow(tool, region, sharp);
    Finish(tool, tile, bias);
}

}  // namespace

void Diffusion::RenderCpu(Pipeline&, CpuContext& context) {
    const Bias bias(Value(4));
    if (bias.on) Power(PointTool::OpenStepOrThrow(context), bias.before);
    const FloatBufferRGBA& sharp = *context.KeepCurrentImage();
    ReducedPass::Blur(context, Value(0) * 0.01, false, false);
    Glow(*this, PointTool::OpenStepOrThrow(context), sharp);
    Finish(*this, context, bias);
}

void Diffusion::RenderTiled(Pipeline&, CpuContext& context, TileProgressFn progress, double from, double to) {
    const Bias bias(Value(4));
    const double size = Value(0) / 100;
    ReducedPass::RunOrThrow(
        context, tileContext, tileDownsample, progress, from, to,
        [&](CpuContext& reduced) {
            if (bias.on && !reduced.PowVec(bias.before, bias.before, bias.before, 1.0))
                throw App::ExceptionInfo(App::ExceptionInfo::kResource);
            ReducedPass::Blur(reduced, size, false, false);
        },
        &CombineBand, this);
}

}  // namespace Algorithm
