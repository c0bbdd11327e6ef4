// 'tele' Telecine: processor render.
#include "core/tools/tele_Telecine.h"

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

// Each colour channel of the region becomes B O + (O - B O) f: the picture O times its blur B,
// mixed back by 1 - strength. Alpha becomes the product of both alphas.
void Combine(const Telecine& tool, const KernelRegion& region, const FloatBufferRGBA& own) {
    const float f = static_cast<float>(1.0 - tool.Value(1) * 0.01);
    const float mix[4] = {f, f, f, 0.0f};
    CpuRender::MulAddBlendBuffer(region, &own, nullptr, &own, mix, nullptr);
}

void CombineBand(CpuContext& tile, void* data) {
    const auto& tool = *static_cast<const Telecine*>(data);
    const FloatBufferRGBA& own = ReducedPass::ReadOwnBand(tile);
    const KernelRegion region = ReducedPass::ScaleUpIntoStep(tile, tool.tileContext, tool.tileDownsample);
    Combine(tool, region, own);
    PointTool::ExposureStep(tile, tool.Value(2));
}

}  // namespace

void Telecine::RenderCpu(Pipeline&, CpuContext& context) {
    const FloatBufferRGBA& own = *context.KeepCurrentImage();
    ReducedPass::Blur(context, Value(0) * 0.01, false, false);
    Combine(*this, PointTool::OpenStepOrThrow(context), own);
    PointTool::ExposureStep(context, Value(2));
}

void Telecine::RenderTiled(Pipeline&, CpuContext& context, TileProgressFn progress, double from, double to) {
    const double size = Value(0) / 100;
    ReducedPass::RunOrThrow(context, tileContext, tileDownsample, progress, from, to,
                     [size](CpuContext& reduced) { ReducedPass::Blur(reduced, size, false, false); }, &CombineBand, this);
}

}  // namespace Algorithm
