// 'edgs' EdgeSoftness: processor render.
#include "core/tools/edgs_EdgeSoftness.h"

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

// Each ring costs a whole-picture blur; the panel offers up to 10, a look file may hold anything.
constexpr int kMaxRings = 32;
// An outer radius (percent of the aspect-corrected width) far beyond any corner: a larger circle
// covers the picture just the same.
constexpr double kMaxRadius = 1.0e6;

// The rings' geometry and blur sizes, the same for the whole picture, its reduced copy and a band.
struct Rings {
    int count = 1;
    bool blurs = false;  // a blur size above 0
    double small = 0.0, steps = 0.0;  // s and log2(size / s)
    double cx = 0.0, cy = 0.0, aspect = 1.0, widthAspect = 1.0;
    double outer = 1.0, inner = 1.0, width = 0.0;  // R, R0 and dR, percent of widthAspect

    Rings(const EdgeSoftness& tool, const PointTool::FrameGeometry& g) {
        const double size = tool.Value(0), quality = tool.Value(1);
        count = quality >= kMaxRings ? kMaxRings : quality >= 1.0 ? static_cast<int>(quality) : 1;
        // A size of 0 or below has no blur to grow toward; such a tool leaves the picture alone.
        blurs = size > 0.0;
        small = std::min(1.0, size / count);
        steps = std::log(size / small) / std::log(2.0);
        aspect = g.aspect;
        widthAspect = g.width * g.aspect;
        cx = g.X(tool.Value(2));
        cy = g.RowY(tool.Value(3));
        outer = std::min(std::fmax(1.0, tool.Value(4) * 50.0 * g.Diagonal() / widthAspect), kMaxRadius);
        // The rings take a fraction of the outer radius; outside 0..1 the radii would cross zero.
        const double spread = std::fmin(std::fmax(tool.Value(5), 0.0), 1.0);
        inner = outer - spread * outer;
        width = (outer - inner) / count;
    }
    double BlurSize(int k) const { return std::exp2(k * steps / count) * small * 0.01; }
    double Percent(int k) const { return inner + k * width; }
    double Pixels(int k) const { return Percent(k) / 100.0 * widthAspect; }

    // Ring k's circle: `other` inside, the region's source outside, the soft band wholly inside the
    // circle and three ring widths wide.
    void Mask(const KernelRegion& region, const FloatBufferRGBA& other, int k) const {
        const double r = Pixels(k);
        MaskShape shape;
        shape.aspect = aspect;
        shape.p1x = shape.p2x = cx;
        shape.p1y = cy - r;
        shape.p2y = cy + r;
        shape.halfWidth = r / aspect;
        shape.featherSize = 0.75 * width / Percent(k);
        shape.featherDirection = -1.0;
        shape.invert = true;
        EllipseMask(region, &other, shape, MaskMode::kMixOtherInverse, 0.5f);
    }
};

[[noreturn]] void Fail() { throw App::ExceptionInfo(App::ExceptionInfo::kResource); }

// Ring k's blur outside ring k's circle, what the rings before it made inside; each blur starts
// again from the unsoftened picture, so the blurs do not add up.
void Soften(CpuContext& context, const Rings& rings) {
    const FloatBufferRGBA* unsoftened = context.KeepCurrentImage();
    FloatBufferRGBA* composite = context.AllocTempBuffer(0, 0);
    if (!composite) Fail();
    context.CopyInto(composite);
    for (int k = 1;; ++k) {
        ReducedPass::Blur(context, rings.BlurSize(k), false, false);
        rings.Mask(PointTool::OpenStepOrThrow(context), *composite, k);
        if (k >= rings.count) return;
        context.CopyInto(composite);
        if (!context.CopyRegionFrom(unsoftened)) Fail();
    }
}

void CombineBand(CpuContext& tile, void* data) {
    try {
        const auto& tool = *static_cast<const EdgeSoftness*>(data);
        const Rings rings(tool, PointTool::Geometry(Pipeline::Instance(), tile));
        const FloatBufferRGBA& own = ReducedPass::ReadOwnBand(tile);
        const KernelRegion region = ReducedPass::ScaleUpIntoStep(tile, tool.tileContext, tool.tileDownsample);
        // The sharp centre from the band's own full-resolution pixels.
        rings.Mask(region, own, 1);
    } catch (...) {
        // The band goes back as far as it got.
    }
}

}  // namespace

void EdgeSoftness::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    const Rings rings(*this, PointTool::Geometry(pipeline, context));
    try {
        if (thumbnailFlags & 1) {
            // The tool panel's picture shows where the softening lies instead of blurring.
            MaskRing ring;
            ring.aspect = rings.aspect;
            ring.centreX = rings.cx;
            ring.centreY = rings.cy;
            ring.inner = rings.inner / 100.0 * rings.widthAspect;
            ring.outer = rings.outer / 100.0 * rings.widthAspect;
            EdgeMask(PointTool::OpenStepOrThrow(context), nullptr, ring, MaskMode::kRedTintInside, 1.0f);
            return;
        }
        if (rings.blurs) Soften(context, rings);
    } catch (...) {
        // The picture stays as the last finished step left it.
    }
}

void EdgeSoftness::RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to) {
    if (!(Value(0) > 0.0)) return;
    ReducedPass::RunOrThrow(context, tileContext, tileDownsample, progress, from, to,
                     [&](CpuContext& reduced) {
                         try {
                             Soften(reduced, Rings(*this, PointTool::Geometry(pipeline, reduced)));
                         } catch (...) {
                             // The bands then combine with whatever the reduced copy holds.
                         }
                     },
                     &CombineBand, this);
}

}  // namespace Algorithm
