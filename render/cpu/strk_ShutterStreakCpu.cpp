// 'strk' ShutterStreak: processor render.
#include "core/tools/strk_ShutterStreak.h"

#include <cmath>

#include "CpuRender/CpuLens.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

int WorkingHeight(const CpuContext& context) {
    double w = 0.0, h = 0.0;
    context.GetWorkingSize(w, h);
    return static_cast<int>(h);
}

// The picture reduced by three and packed twice with black between, then smeared vertically: light
// from the bottom of the frame runs into the black from above, light from the top from below.
void Smear(const ShutterStreak& tool, CpuContext& context, int height) {
    CpuRender::PreStreak(PointTool::OpenStepOrThrow(context, false), height);
    // A third of the scale of the other blurs: the smear runs over a picture reduced by three.
    ReducedPass::Blur(context, tool.Value(0) / 300, false, true);
}

// The streaks shaped by the falloff, boosted and added to `added` (which may be the destination).
void Shape(const ShutterStreak& tool, const KernelRegion& region, const FloatBufferRGBA& added, int height) {
    const double s = tool.Value(2);
    const double e = s < 0.0 ? 1.0 / (1.0 - s) : 1.0 + s;
    CpuRender::PostStreak(region, added, height, static_cast<float>(std::exp2(tool.Value(1))), static_cast<float>(e));
}

void CombineBand(CpuContext& tile, void* data) {
    const auto& tool = *static_cast<const ShutterStreak*>(data);
    const FloatBufferRGBA& own = ReducedPass::ReadOwnBand(tile);
    const KernelRegion region = ReducedPass::ScaleUpIntoStep(tile, tool.tileContext, tool.tileDownsample);
    CpuRender::MulAddBlendBuffer(region, nullptr, &own, nullptr, nullptr, nullptr);
}

}  // namespace

void ShutterStreak::RenderCpu(Pipeline&, CpuContext& context) {
    const int height = WorkingHeight(context);
    const FloatBufferRGBA& own = *context.KeepCurrentImage();
    Smear(*this, context, height);
    Shape(*this, PointTool::OpenStepOrThrow(context, false), own, height);
}

void ShutterStreak::RenderTiled(Pipeline&, CpuContext& context, TileProgressFn progress, double from, double to) {
    ReducedPass::RunOrThrow(context, tileContext, tileDownsample, progress, from, to,
                     [this](CpuContext& reduced) {
                         const int height = WorkingHeight(reduced);
                         Smear(*this, reduced, height);
                         // The streaks alone, on black: each band adds its own full-resolution pixels.
                         const KernelRegion region = PointTool::OpenStepOrThrow(reduced, false);
                         CpuRender::Zero(region);
                         Shape(*this, region, *region.destination, height);
                     },
                     &CombineBand, this);
}

}  // namespace Algorithm
