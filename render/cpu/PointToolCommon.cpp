/*
 * Small helpers the point tools share: opening kernel steps on a context, an exposure pass, and a
 * tool's geometry placed in the context's working image.
 */
#include "render/cpu/PointToolCommon.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"

namespace PointTool {

void ExposureStep(CpuContext& context, double stops) {
    // For example, 1 stop multiplies by 2 and -1 stop by 0.5.
    if (stops != 0.0) context.MulScalar(std::exp2(stops));
}

bool OpenStep(CpuContext& context, KernelRegion& region, bool inPlace) {
    context.Kernels();  // a kernel object that cannot be made ends the render, before any step
    return context.BeginOp(region, inPlace);
}

KernelRegion OpenStepOrThrow(CpuContext& context, bool inPlace) {
    KernelRegion region;
    if (!OpenStep(context, region, inPlace)) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    return region;
}

// Width 100, aspect 2 and height 100 give sqrt(200² + 100²), about 223.6.
double FrameGeometry::Diagonal() const { return std::sqrt(width * aspect * width * aspect + height * height); }

FrameGeometry Geometry(Pipeline& pipeline, CpuContext& context) {
    FrameGeometry g;
    context.GetWorkingSize(g.width, g.height);
    g.originX = context.tileOrigin.x;
    g.originY = context.tileOrigin.y;
    g.aspect = pipeline.PixelAspect();
    // Only a rowsAscending of exactly 1 counts as flipped.
    g.flipped = pipeline.rowsAscending == 1;
    return g;
}

}  // namespace PointTool
