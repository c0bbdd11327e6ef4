// 'fgrn' FilmGrain: processor render.
#include "core/tools/fgrn_FilmGrain.h"

#include "CpuRender/CpuBlur.h"
#include "CpuRender/CpuWeights.h"
#include "core/pipeline/Pipeline.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

struct GrainSettings {
    float amplitude[4];
    float shadowAmount, shadowPoint, highlightAmount, highlightPoint;
};

GrainSettings Settings(const FilmGrain& tool) {
    const double amount = tool.Value(1) * 0.01;
    GrainSettings s{};
    for (int c = 0; c < 3; ++c) s.amplitude[c] = static_cast<float>(tool.Value(9 + c) * amount * 20.0);
    s.shadowAmount = static_cast<float>(tool.Value(2) * 0.01);
    s.shadowPoint = static_cast<float>(tool.Value(3));
    s.highlightAmount = static_cast<float>(tool.Value(4) * 0.01);
    s.highlightPoint = static_cast<float>(tool.Value(5));
    return s;
}

void ApplyGrain(const KernelRegion& region, const FloatBufferRGBA& grain, const GrainSettings& s, const float unused[4]) {
    CpuRender::FilmGrain(region, &grain, true, s.amplitude, unused, s.shadowAmount, s.shadowPoint, s.highlightAmount,
                         s.highlightPoint);
}

// The current image becomes seeded noise, softened with a radius per channel, in place where the
// image may be written. A blur that cannot have its buffer is left out.
void SoftNoise(CpuContext& context, int32_t seed, bool colorGrain, float q, const float radius[4]) {
    const KernelRegion noise = PointTool::OpenStepOrThrow(context);
    CpuRender::GrainNoise(*noise.destination, seed, colorGrain, q);
    KernelRegion region;
    if (PointTool::OpenStep(context, region)) CpuRender::BlurVecX(region, radius);
    if (PointTool::OpenStep(context, region)) CpuRender::BlurVecY(region, radius);
}

// Each band gets the grain of its part of the whole frame's noise, scaled up.
void GrainTile(CpuContext& band, void* data) {
    const auto& tool = *static_cast<const FilmGrain*>(data);
    try {
        const GrainSettings s = Settings(tool);
        FloatBufferRGBA_IPP& grain = ReducedPass::FreshTempBuffer(band);
        // Scaled up before the step opens, so a failure leaves the band as it was.
        ReducedPass::ScaleUpInto(band, *tool.tileContext, tool.tileDownsample, grain);
        const KernelRegion region = PointTool::OpenStepOrThrow(band, false);
        const float softness[4] = {static_cast<float>(tool.Value(6) * 0.01), static_cast<float>(tool.Value(7) * 0.01),
                                   static_cast<float>(tool.Value(8) * 0.01), 1.0f};
        ApplyGrain(region, grain, s, softness);
    } catch (...) {
    }
}

}  // namespace

void FilmGrain::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    const int32_t seed = pipeline.noiseSeed;
    const double q = context.ProxyMode() ? context.proxyScale : 1.0;
    const GrainSettings s = Settings(*this);
    const float a0 = static_cast<float>(0.5 / q);
    const float d = static_cast<float>(3.5 / q) - a0;
    float radius[4];
    for (int c = 0; c < 3; ++c) radius[c] = static_cast<float>(Value(6 + c) * 0.01 * d + a0);
    radius[3] = 1.0f;
    FloatBufferRGBA* input = nullptr;
    try {
        input = context.KeepCurrentImage();
        SoftNoise(context, seed, Value(0) != 0.0, static_cast<float>(q), radius);
        // The grained picture lands on the grain itself: each pixel is read before it is written.
        KernelRegion region = PointTool::OpenStepOrThrow(context);
        const FloatBufferRGBA* grain = region.source;
        region.source = input;
        ApplyGrain(region, *grain, s, radius);
    } catch (...) {
        // Without this the noise would stand in for the picture.
        try {
            if (input) context.CopyRegionFrom(input);
        } catch (...) {
        }
    }
}

void FilmGrain::RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to) {
    const int32_t seed = pipeline.noiseSeed;
    const bool colorGrain = Value(0) != 0.0;
    float radius[4];
    for (int c = 0; c < 3; ++c) radius[c] = static_cast<float>(3.0 * (Value(6 + c) * 0.01) + 0.5);
    radius[3] = 1.0f;
    ReducedPass::Run(
        context, tileContext, tileDownsample, progress, from, to,
        [&](CpuContext& reduced) { SoftNoise(reduced, seed, colorGrain, 1.0f, radius); }, &GrainTile, this);
}

}  // namespace Algorithm
