// 'anam' Anamorphic: processor render.
#include "core/tools/anam_Anamorphic.h"

#include <algorithm>
#include <cmath>

#include "CpuRender/CpuKeys.h"
#include "CpuRender/CpuLens.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

// The highlights above the threshold band, boosted, and with the reflection on the picture turned
// by 180 degrees added to them; then drawn out sideways into streaks.
void Streaks(const Anamorphic& tool, CpuContext& context, double blurSize) {
    const double lo = std::max(0.0, tool.Value(1) - tool.Value(2) * 0.5), hi = tool.Value(1) + tool.Value(2) * 0.5;
    const bool reflection = tool.Value(4) == 1.0;
    const double boost = std::exp2(tool.Value(3));
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    CpuRender::FlareThreshold(region, static_cast<float>(lo), static_cast<float>(hi),
                              reflection ? 1.0f : static_cast<float>(boost));
    if (reflection) {
        double w = 0.0, h = 0.0;
        context.GetWorkingSize(w, h);
        CpuRender::FlareReflection(PointTool::OpenStepOrThrow(context, false), static_cast<float>(boost),
                                   static_cast<float>(std::exp2(tool.Value(5))), static_cast<int>(w), static_cast<int>(h));
    }
    ReducedPass::Blur(context, blurSize, true, false);
}

// The region's source holds the streaks: streaks x colour + the picture O.
void AddStreaks(const Anamorphic& tool, const KernelRegion& region, const FloatBufferRGBA& own) {
    const float colour[4] = {static_cast<float>(tool.Value(6)), static_cast<float>(tool.Value(7)),
                             static_cast<float>(tool.Value(8)), 1.0f};
    const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    CpuRender::MulAddBuffer(region, colour, own, one);
}

void CombineBand(CpuContext& tile, void* data) {
    const auto& tool = *static_cast<const Anamorphic*>(data);
    const FloatBufferRGBA& own = ReducedPass::ReadOwnBand(tile);
    AddStreaks(tool, ReducedPass::ScaleUpIntoStep(tile, tool.tileContext, tool.tileDownsample), own);
}

}  // namespace

void Anamorphic::RenderCpu(Pipeline&, CpuContext& context) {
    const FloatBufferRGBA& own = *context.KeepCurrentImage();
    // The matte the threshold picks, for the panel while the threshold is being set.
    if (shownParameter >= 0 && ValueCount() > 9 && Value(9) == 1.0) {
        CpuRender::HighlightThreshold(PointTool::OpenStepOrThrow(context), static_cast<float>(Value(1)));
        return;
    }
    Streaks(*this, context, Value(0) / 100);
    AddStreaks(*this, PointTool::OpenStepOrThrow(context), own);
    shownParameter = -1;
}

void Anamorphic::RenderTiled(Pipeline&, CpuContext& context, TileProgressFn progress, double from, double to) {
    ReducedPass::RunOrThrow(context, tileContext, tileDownsample, progress, from, to,
                     [this](CpuContext& reduced) { Streaks(*this, reduced, Value(0) / 100); }, &CombineBand, this);
}

}  // namespace Algorithm
