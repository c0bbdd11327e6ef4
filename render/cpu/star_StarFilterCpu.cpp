// 'star' StarFilter: processor render.
#include "core/tools/star_StarFilter.h"

#include <algorithm>
#include <cmath>

#include "CpuRender/CpuKeys.h"
#include "CpuRender/CpuLens.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "core/pipeline/Pipeline.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ReducedPassCommon.h"

namespace Algorithm {

namespace {

struct StarSettings {
    double size;      // blur size of the streaks
    float low, high;  // the highlight ramp
    float gain;       // 2^boost
    double angle;     // first streak, radians, in the stored rows (y the row index)
    float colour[4];  // streak tint; alpha 1
};

StarSettings Settings(const StarFilter& tool, const Pipeline& pipeline) {
    StarSettings s{};
    s.size = tool.Value(0) * 0.01;
    s.low = static_cast<float>(std::max(0.0, tool.Value(1) - tool.Value(2) * 0.5));
    s.high = static_cast<float>(tool.Value(1) + tool.Value(2) * 0.5);
    s.gain = static_cast<float>(std::exp2(tool.Value(3)));
    // The angle turns in the picture's own rows, top row first: rows stored bottom first negate it.
    s.angle = (pipeline.rowsAscending == 1 ? -tool.Value(4) : tool.Value(4)) / 180.0 * 3.14159265358979;
    for (int c = 0; c < 3; ++c) s.colour[c] = static_cast<float>(tool.Value(5 + c));
    s.colour[3] = 1.0f;
    return s;
}

// The frame the streaks turn about: its centre in the image's pixels and f, the frame's diagonal
// over its shorter side.
struct StarFrame {
    double width, height, cx, cy, f;
};

StarFrame FrameOf(const CpuContext& context) {
    StarFrame fr{};
    context.GetWorkingSize(fr.width, fr.height);
    if (fr.width < 1.0 || fr.height < 1.0) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    fr.cx = 0.5 * fr.width - context.tileOrigin.x;
    fr.cy = 0.5 * fr.height - context.tileOrigin.y;
    const double ratio = std::max(fr.width, fr.height) / std::min(fr.width, fr.height);
    fr.f = std::sqrt(ratio * ratio + 1.0);
    return fr;
}

// The warp p -> c + (p - c) scale R(turn) in the row-vector convention, R's rows (cos, sin) and
// (-sin, cos).
void TurnAbout(double m[16], const StarFrame& fr, double scale, double turn) {
    const double c = std::cos(turn) * scale, s = std::sin(turn) * scale;
    const double rows[16] = {
        c,  s, 0.0, 0.0,  //
        -s, c, 0.0, 0.0,  //
        0.0, 0.0, 0.0, 0.0,  //
        fr.cx - fr.cx * c + fr.cy * s, fr.cy - fr.cx * s - fr.cy * c, 0.0, 1.0,
    };
    std::copy(rows, rows + 16, m);
}

// One streak of direction phi: the image turned so that phi runs along the rows, blurred along the
// rows only, and turned back. The turn shrinks the frame by f so that the whole turned frame fits,
// corners included (the blur thus reaches f times as far in the frame); enlarging by f instead would
// keep only the middle of the frame and drop every highlight outside it. `from` is the image to
// turn, written over the current image, which is no longer needed; null turns the current image
// into a new one.
void Streak(CpuContext& context, const StarFrame& fr, double size, double phi, const FloatBufferRGBA* from) {
    const int w = static_cast<int>(fr.width), h = static_cast<int>(fr.height);
    double m[16];
    KernelRegion region = PointTool::OpenStepOrThrow(context, from != nullptr);
    if (from) region.source = const_cast<FloatBufferRGBA*>(from);
    TurnAbout(m, fr, 1.0 / fr.f, -phi);
    CpuRender::SpatialTransform(region, m, w, h);
    if (!context.RecursiveGaussian(size, true, false)) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    region = PointTool::OpenStepOrThrow(context, false);
    TurnAbout(m, fr, fr.f, phi);
    CpuRender::SpatialTransform(region, m, w, h);
}

struct Buffers {
    FloatBufferRGBA_IPP* a;
    FloatBufferRGBA_IPP* b;
};

Buffers TwoTempBuffers(CpuContext& context) {
    context.FreeTempBuffers();
    Buffers t{context.AllocTempBuffer(0, 0), context.AllocTempBuffer(0, 0)};
    if (!t.a || !t.b) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    return t;
}

// The highlights of the current image, kept in b, and the first streak made from them.
void FirstStreak(CpuContext& context, const StarSettings& s, const StarFrame& fr, const Buffers& t) {
    CpuRender::FlareThreshold(PointTool::OpenStepOrThrow(context), s.low, s.high, s.gain);
    context.CopyInto(t.b);
    Streak(context, fr, s.size, s.angle, nullptr);
}

// current := current x colour + a x n.
void AddTo(CpuContext& context, const StarSettings& s, const FloatBufferRGBA& a, const float n[4]) {
    CpuRender::MulAddBuffer(PointTool::OpenStepOrThrow(context), s.colour, a, n);
}

// The star image alone (both streaks tinted, no picture) on the reduced frame.
void BuildStar(CpuContext& reduced, const StarSettings& s) {
    const StarFrame fr = FrameOf(reduced);
    const Buffers t = TwoTempBuffers(reduced);
    FirstStreak(reduced, s, fr, t);
    reduced.CopyInto(t.a);
    Streak(reduced, fr, s.size, s.angle + 1.570796326794895, t.b);
    AddTo(reduced, s, *t.a, s.colour);
}

// Each band: its own pixels plus its part of the star image, scaled up.
void StarTile(CpuContext& band, void* data) {
    const auto& tool = *static_cast<const StarFilter*>(data);
    try {
        FloatBufferRGBA_IPP& star = ReducedPass::FreshTempBuffer(band);
        ReducedPass::ScaleUpInto(band, *tool.tileContext, tool.tileDownsample, star);
        const KernelRegion region = PointTool::OpenStepOrThrow(band);
        CpuRender::MulAddBlendBuffer(region, nullptr, &star, nullptr, nullptr, nullptr);
    } catch (...) {
    }
}

}  // namespace

void StarFilter::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    const StarSettings s = Settings(*this, pipeline);
    Buffers t{};
    try {
        if (shownParameter >= 0 && ValueCount() > 8 && Value(8) == 1.0) {
            CpuRender::HighlightThreshold(PointTool::OpenStepOrThrow(context), static_cast<float>(Value(1)));
            return;
        }
        const StarFrame fr = FrameOf(context);
        t = TwoTempBuffers(context);
        context.CopyInto(t.a);
        FirstStreak(context, s, fr, t);
        const float unit[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        KernelRegion region = PointTool::OpenStepOrThrow(context);
        region.destination = t.a;  // a := first streak x colour + picture
        CpuRender::MulAddBuffer(region, s.colour, *t.a, unit);
        Streak(context, fr, s.size, s.angle + 1.570796326794895, t.b);
        AddTo(context, s, *t.a, unit);
        shownParameter = -1;
    } catch (...) {
        // a holds the picture (with the first streak once that is added): better than the highlight
        // matte or a streak alone as the result.
        try {
            if (t.a) context.CopyRegionFrom(t.a);
        } catch (...) {
        }
    }
}

void StarFilter::RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to) {
    const StarSettings s = Settings(*this, pipeline);
    ReducedPass::Run(
        context, tileContext, tileDownsample, progress, from, to, [&](CpuContext& reduced) { BuildStar(reduced, s); },
        &StarTile, this);
}

}  // namespace Algorithm
