// 'film' SwingTilt: processor render.
#include "core/tools/film_SwingTilt.h"

#include <algorithm>
#include <cmath>

#include "CpuRender/CpuMask.h"
#include "core/pipeline/Pipeline.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

// The panel offers 1 to 10 passes; a look file may hold any number, and each pass blurs the whole
// frame once.
constexpr double kMaxPasses = 32.0;

// The blur schedule: n passes growing geometrically to the full size at the points.
struct TiltPasses {
    int n = 1;
    double size = 0.0;     // value 0: the strongest blur, in blur-size percent
    double q = 0.0, l = 0.0;

    explicit TiltPasses(const SwingTilt& tool) : size(tool.Value(0)) {
        n = static_cast<int>(std::clamp(std::trunc(tool.Value(1)), 1.0, kMaxPasses));
        q = std::min(1.0, size / n);
        l = std::log(size / q) / std::log(2.0);
    }
    // A size of 0 or less has no blur to grade (its schedule would be 0 / 0): the image stays.
    bool Blurs() const { return size > 0.0; }
    double Size(int k) const { return std::exp2(k * l / n) * q * 0.01; }
};

// The focus line and the two points, in the pixels of the image a context works on.
struct TiltGeometry {
    double p1x, p1y, p2x, p2y;  // full blur from here on
    double cx, cy;              // the focus point, between them
    double ax, ay, bx, by;      // one pass's step towards point 1 and point 2
    double aspect;

    TiltGeometry(const SwingTilt& tool, const PointTool::FrameGeometry& g, int passes) : aspect(g.aspect) {
        const double centre = (tool.Value(6) + 100.0) / 200.0;
        const double f = centre < 0.001 ? 0.001 : std::min(0.999, centre);
        p1x = g.X(tool.Value(2));
        p1y = g.RowY(tool.Value(3));
        p2x = g.X(tool.Value(4));
        p2y = g.RowY(tool.Value(5));
        cx = p1x + (p2x - p1x) * f;
        cy = p1y + (p2y - p1y) * f;
        ax = (p1x - cx) / passes;
        ay = (p1y - cy) / passes;
        bx = (p2x - cx) / passes;
        by = (p2y - cy) / passes;
    }
    // Both ramps then have no length: no pixel gets any blur.
    bool Coincident() const { return p1x == p2x && p1y == p2y; }
    // Ramps from `from` to `to` steps out from the focus point, towards either point.
    MaskRamps Ramps(double from, double to) const {
        MaskRamps r;
        r.aspect = aspect;
        r.ax = cx + from * ax;
        r.ay = cy + from * ay;
        r.a2x = cx + to * ax;
        r.a2y = cy + to * ay;
        r.bx = cx + from * bx;
        r.by = cy + from * by;
        r.b2x = cx + to * bx;
        r.b2y = cy + to * by;
        return r;
    }
};

// Pass k blurs the unblurred image by its size and takes it beyond its step; the accumulated result
// stays nearer the focus line.
void GradedBlur(CpuContext& context, const TiltPasses& passes, const TiltGeometry& geometry) {
    const FloatBufferRGBA* unblurred = context.KeepCurrentImage();
    FloatBufferRGBA_IPP* result = context.AllocTempBuffer(0, 0);
    if (!result) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    context.CopyInto(result);
    for (int k = 1; k <= passes.n; ++k) {
        if (!context.RecursiveGaussian(passes.Size(k), false, false)) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
        ::TiltMask(PointTool::OpenStepOrThrow(context), result, geometry.Ramps(k - 1, k), MaskMode::kMixOtherInverse,
                            1.0f);
        if (k == passes.n) return;
        context.CopyInto(result);
        context.CopyRegionFrom(unblurred);
    }
}

struct TileJob {
    const SwingTilt& tool;
    Pipeline& pipeline;
};

// Each band: sharp at full resolution on the focus line, fading over the first step into the
// reduced result scaled up.
void TiltTile(CpuContext& band, void* data) {
    const auto& job = *static_cast<const TileJob*>(data);
    try {
        const TiltPasses passes(job.tool);
        const TiltGeometry geometry(job.tool, PointTool::Geometry(job.pipeline, band), passes.n);
        FloatBufferRGBA_IPP& blurred = ReducedPass::FreshTempBuffer(band);
        ReducedPass::ScaleUpInto(band, *job.tool.tileContext, job.tool.tileDownsample, blurred);
        KernelRegion region = PointTool::OpenStepOrThrow(band);
        const FloatBufferRGBA* sharp = region.source;
        region.source = &blurred;
        ::TiltMask(region, sharp, geometry.Ramps(0, 1), MaskMode::kMixOtherInverse, 1.0f);
    } catch (...) {
    }
}

}  // namespace

void SwingTilt::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    try {
        const TiltPasses passes(*this);
        const TiltGeometry geometry(*this, PointTool::Geometry(pipeline, context), passes.n);
        if (thumbnailFlags & 1) {
            // The ramps from the focus point to either point, as the red overlay.
            MaskRamps ramps = geometry.Ramps(0, 0);
            ramps.a2x = geometry.p1x;
            ramps.a2y = geometry.p1y;
            ramps.b2x = geometry.p2x;
            ramps.b2y = geometry.p2y;
            ::TiltMask(PointTool::OpenStepOrThrow(context), nullptr, ramps, MaskMode::kRedTintInside, 1.0f);
            return;
        }
        if (!passes.Blurs() || geometry.Coincident()) return;
        GradedBlur(context, passes, geometry);
    } catch (...) {
    }
}

void SwingTilt::RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to) {
    const TiltPasses passes(*this);
    // Coincident points stay coincident at any size.
    if (!passes.Blurs() || (Value(2) == Value(4) && Value(3) == Value(5))) return;
    TileJob job{*this, pipeline};
    ReducedPass::Run(
        context, tileContext, tileDownsample, progress, from, to,
        [&](CpuContext& reduced) {
            GradedBlur(reduced, passes, TiltGeometry(*this, PointTool::Geometry(pipeline, reduced), passes.n));
        },
        &TiltTile, &job);
}

}  // namespace Algorithm
