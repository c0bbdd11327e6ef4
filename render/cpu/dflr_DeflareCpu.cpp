// 'dflr' Deflare: processor render.
#include "core/tools/dflr_Deflare.h"

#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

// The region's destination holds the blur B. Colour becomes O - B x strength: the veiling flare
// taken out of the picture O. Alpha becomes O's plus B's.
void Combine(const Deflare& tool, KernelRegion region, FloatBufferRGBA& own, const FloatBufferRGBA& blur) {
    const float f = static_cast<float>(1.0 - tool.Value(1) * 0.01);
    const float mix[4] = {f, f, f, 0.0f};
    const float gain[4] = {-1.0f, -1.0f, -1.0f, 1.0f};
    region.source = &own;
    CpuRender::MulAddBlendBuffer(region, nullptr, &blur, &own, mix, gain);
}

void CombineBand(CpuContext& tile, void* data) {
    const auto& tool = *static_cast<const Deflare*>(data);
    FloatBufferRGBA& own = ReducedPass::ReadOwnBand(tile);
    const KernelRegion region = ReducedPass::ScaleUpIntoStep(tile, tool.tileContext, tool.tileDownsample);
    Combine(tool, region, own, *region.source);
    PointTool::ExposureStep(tile, tool.Value(2));
}

}  // namespace

void Deflare::RenderCpu(Pipeline&, CpuContext& context) {
    FloatBufferRGBA& own = *context.KeepCurrentImage();
    ReducedPass::Blur(context, Value(0) * 0.01, false, false);
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    Combine(*this, region, own, *region.destination);
    PointTool::ExposureStep(context, Value(2));
}

void Deflare::RenderTiled(Pipeline&, CpuContext& context, TileProgressFn progress, double from, double to) {
    const double size = Value(0) / 100;
    ReducedPass::RunOrThrow(context, tileContext, tileDownsample, progress, from, to,
                     [size](CpuContext& reduced) { ReducedPass::Blur(reduced, size, false, false); }, &CombineBand, this);
}

}  // namespace Algorithm
