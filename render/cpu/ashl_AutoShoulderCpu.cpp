// 'ashl' AutoShoulder: processor render.
#include "core/tools/ashl_AutoShoulder.h"

#include "CpuRender/CpuTone.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

namespace {

// First sweep: the largest red, green or blue value of the whole image, tile by tile.
void MeasureTile(CpuContext& tile, void* tool) {
    KernelRegion region;
    if (!PointTool::OpenStep(tile, region)) return;
    FloatPixelRGBA maximum{0.0f, 0.0f, 0.0f, 0.0f};
    const float peak = MaxValue(region, maximum);
    auto& self = *static_cast<AutoShoulder*>(tool);
    if (peak > self.peakLevel) self.peakLevel = peak;
}

// Second sweep: every tile compressed against the whole image's maximum, as RenderCpu does against
// the maximum of its own frame.
void ApplyTile(CpuContext& tile, void* tool) {
    const auto& self = *static_cast<const AutoShoulder*>(tool);
    const KernelRegion region = PointTool::OpenStepOrThrow(tile);
    const FloatPixelRGBA maximum{self.peakLevel, self.peakLevel, self.peakLevel, 0.0f};
    ::AutoShoulder(region, static_cast<float>(self.Value(0) * 0.01), &maximum);
}

}  // namespace

void AutoShoulder::RenderCpu(Pipeline&, CpuContext& context) {
    const KernelRegion region = PointTool::OpenStepOrThrow(context);
    // The kernel measures the maximum of the region itself.
    ::AutoShoulder(region, static_cast<float>(Value(0) * 0.01), nullptr);
}

void AutoShoulder::RenderTiled(Pipeline&, CpuContext& context, TileProgressFn progress, double from, double to) {
    peakLevel = 0.0f;
    const double middle = from + (to - from) * 0.5;
    context.ForEachTile(0, -1, &MeasureTile, this, progress, from, middle);
    context.ForEachTile(0, 0, &ApplyTile, this, progress, middle, to);
}

}  // namespace Algorithm
