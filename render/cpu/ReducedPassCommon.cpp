#include "render/cpu/ReducedPassCommon.h"

#include <memory>

#include "platform/ExceptionInfo.h"

namespace ReducedPass {

void Run(CpuContext& engine, CpuContext*& passContext, int32_t& passFactor, TileProgressFn progress, double from,
         double to, const std::function<void(CpuContext&)>& build, CpuContext::TileCallback tile, void* userData) {
    std::unique_ptr<CpuContext> reduced;
    try {
        reduced = std::make_unique<CpuContext>();
    } catch (...) {
        return;
    }
    struct Published {
        CpuContext*& context;
        ~Published() { context = nullptr; }
    } published{passContext};
    passContext = reduced.get();
    passFactor = engine.DownsampleFactor();
    const double middle = from + (to - from) * 0.5;
    if (!engine.DownsampleSource(0, passFactor, &reduced->fullImage, progress, from, middle))
        throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    reduced->BeginFrame(false);
    try {
        build(*reduced);
    } catch (...) {
        return;
    }
    engine.ForEachTile(0, 0, tile, userData, progress, middle, to);
}

void ScaleUpInto(CpuContext& band, CpuContext& passContext, int32_t factor, FloatBufferRGBA& target) {
    PixelRect from;
    band.ScaledTileRect(factor, from);
    if (!band.Resize(passContext.CurrentImage(), from, &target, band.frameRect))
        throw App::ExceptionInfo(App::ExceptionInfo::kResource);
}

FloatBufferRGBA_IPP& FreshTempBuffer(CpuContext& context) {
    context.FreeTempBuffers();
    FloatBufferRGBA_IPP* buffer = context.AllocTempBuffer(0, 0);
    if (!buffer) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    return *buffer;
}

}  // namespace ReducedPass
