// 'chab' ChromaticAberration: processor render.
#include "core/tools/chab_ChromaticAberration.h"

#include <algorithm>
#include <cmath>

#include "CpuRender/KernelLoop.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

// Channel c of an image at the real position (x, y) of the whole frame, bilinear. The image holds
// the frame's pixels from (originX, originY) on; taps beyond it repeat its edge. Its edge is the
// frame's edge wherever the frame reaches past the pixels asked for, so an image holding only the
// part a band needs samples exactly as the whole frame does.
struct ChannelSampler {
    const FloatBufferRGBA& image;
    int originX, originY;

    float At(float x, float y, int c) const {
        const float fx0 = std::floor(x), fy0 = std::floor(y);
        const int ix = static_cast<int>(fx0) - originX, iy = static_cast<int>(fy0) - originY;
        const float fx = x - fx0, fy = y - fy0;
        const int c0 = std::max(std::min(ix, image.width - 1), 0), c1 = std::max(std::min(ix + 1, image.width - 1), 0);
        const int r0 = std::max(std::min(iy, image.height - 1), 0), r1 = std::max(std::min(iy + 1, image.height - 1), 0);
        const float* top = reinterpret_cast<const float*>(image.Row(r0));
        const float* bottom = reinterpret_cast<const float*>(image.Row(r1));
        const float t00 = top[4 * c0 + c], t10 = top[4 * c1 + c], t01 = bottom[4 * c0 + c], t11 = bottom[4 * c1 + c];
        const float upper = t00 + (t10 - t00) * fx, lower = t01 + (t11 - t01) * fx;
        return upper + (lower - upper) * fy;
    }
};

// The source position of frame pixel (x, y) for a channel magnified by k about (cx, cy).
inline float Unscaled(int p, float centre, float k) { return (static_cast<float>(p) - centre) / k + centre; }

// Red, green and blue each read from the source magnified by their own factor (at least 1) about
// the centre; alpha copied. The region's coordinates are the frame's.
void ChromAb(const KernelRegion& region, float cx, float cy, const float scale[3]) {
    const KernelRegion r = CpuRender::Inside(region, region.source);
    const float k[3] = {std::max(scale[0], 1.0f), std::max(scale[1], 1.0f), std::max(scale[2], 1.0f)};
    const ChannelSampler sampler{*r.source, 0, 0};
    CpuRender::ForRows(r, [&](int y) {
        const FloatPixelRGBA* s = r.Src(y);
        FloatPixelRGBA* d = r.Dst(y);
        for (int i = 0; i < r.Width(); ++i) {
            const int x = r.x0 + i;
            float out[3];
            for (int c = 0; c < 3; ++c) out[c] = sampler.At(Unscaled(x, cx, k[c]), Unscaled(y, cy, k[c]), c);
            d[i] = {out[0], out[1], out[2], s[i].a};
        }
    });
}

// The band keeps its pixels except channel n, which is read from `sampled` magnified by k about
// (cx, cy). The band's pixel (x, y) is the frame's (originX + x, originY + y); `sampled` holds the
// frame's pixels from (sampledX, sampledY) on.
void ScaleChannel(const KernelRegion& region, int n, const FloatBufferRGBA& sampled, int sampledX, int sampledY,
                  float k, float cx, float cy, int originX, int originY) {
    const KernelRegion r = CpuRender::Inside(region, region.source);
    const ChannelSampler sampler{sampled, sampledX, sampledY};
    CpuRender::ForRows(r, [&](int y) {
        const FloatPixelRGBA* s = r.Src(y);
        FloatPixelRGBA* d = r.Dst(y);
        const float v = Unscaled(originY + y, cy, k);
        for (int i = 0; i < r.Width(); ++i) {
            FloatPixelRGBA p = s[i];
            (&p.r)[n] = sampler.At(Unscaled(originX + r.x0 + i, cx, k), v, n);
            d[i] = p;
        }
    });
}

// One band: each colour channel read from the part of the unchanged frame (scratch image 0) it
// samples, in whole-frame coordinates. Reading only that part and sampling it at its own origin
// would shift every band by the fraction its part's corner was rounded by.
void AberrationTile(CpuContext& band, void* data) {
    const auto& tool = *static_cast<const ChromaticAberration*>(data);
    const ChromaticAberration::ChannelScales scales = tool.Scales();
    double w = 0.0, h = 0.0;
    band.GetWorkingSize(w, h);
    const float cx = static_cast<float>(w * 0.5), cy = static_cast<float>(h * 0.5);
    const int ox = band.tileOrigin.x, oy = band.tileOrigin.y;
    const int tw = band.fullImage.width, th = band.fullImage.height;
    FloatBufferRGBA_IPP& part = ReducedPass::FreshTempBuffer(band);
    VirtualImageBuffer* frame = band.ScratchImage(0);
    if (!frame) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    for (int n = 0; n < 3; ++n) {
        const double k = scales.k[n];
        // Two pixels of margin: the taps' floor is taken of single-precision positions.
        auto first = [&](int o, double c) { return static_cast<int32_t>(std::floor((o - c) / k + c)) - 2; };
        auto last = [&](int end, double c) { return static_cast<int32_t>(std::ceil((end - c) / k + c)) + 2; };
        VirtualImageBuffer::Rect rect;
        rect.left = std::max(first(ox, w * 0.5), 0);
        rect.top = std::max(first(oy, h * 0.5), 0);
        rect.right = std::min(last(ox + tw, w * 0.5), frame->width);
        rect.bottom = std::min(last(oy + th, h * 0.5), frame->height);
        if (rect.IsEmpty() || !frame->ReadRegion(rect, part)) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
        ScaleChannel(PointTool::OpenStepOrThrow(band), n, part, rect.left, rect.top, static_cast<float>(k), cx, cy, ox,
                     oy);
    }
}

}  // namespace

void ChromaticAberration::RenderCpu(Pipeline&, CpuContext& context) {
    const ChromaticAberration::ChannelScales scales = Scales();
    double w = 0.0, h = 0.0;
    context.GetWorkingSize(w, h);
    const float cx = static_cast<float>(w * 0.5 - context.tileOrigin.x);
    const float cy = static_cast<float>(h * 0.5 - context.tileOrigin.y);
    const float k[3] = {static_cast<float>(scales.k[0]), static_cast<float>(scales.k[1]), static_cast<float>(scales.k[2])};
    // The source must stay apart from the destination: the channels read other pixels.
    ChromAb(PointTool::OpenStepOrThrow(context, false), cx, cy, k);
}

void ChromaticAberration::RenderTiled(Pipeline&, CpuContext& context, TileProgressFn progress, double from, double to) {
    const double middle = from + (to - from) * 0.5;
    // Bands read the unchanged frame around them, so the results go to scratch image 1 first.
    context.ForEachTile(0, 1, &AberrationTile, this, progress, from, middle);
    context.CopyScratch(1, 0, progress, middle, to);
}

}  // namespace Algorithm
