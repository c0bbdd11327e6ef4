// 'hrcv' HighlightRecovery: processor render.
#include "core/tools/hrcv_HighlightRecovery.h"

#include <algorithm>

#include "CpuRender/CpuRenderIntelF32.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"
#include "render/cpu/ToolValues.h"

namespace Algorithm {

// The parts above 0.95 are spread by repeated minimum filters (value 1 the filter size, value 2 the
// number of passes), summed, desaturated and added back to the picture by the amount (value 0, percent).
void HighlightRecovery::RenderCpu(Pipeline&, CpuContext& context) {
    if (!(Value(0) > 0.0)) return;
    const float a = static_cast<float>(Value(0) * 0.01);
    const FloatBufferRGBA* picture = context.KeepCurrentImage();
    FloatBufferRGBA_IPP* sum = context.AllocTempBuffer(0, 0);
    if (!picture || !sum) throw App::ExceptionInfo(App::ExceptionInfo::kResource);

    // 0.95 maps to 0 and 1 to 1: 1 / (1 - 0.95) and -0.95 / (1 - 0.95), worked out in single precision.
    const float gain[4] = {19.999996f, 19.999996f, 19.999996f, 1.0f};
    const float offset[4] = {-18.999996f, -18.999996f, -18.999996f, 0.0f};
    CpuRender::MulAddVec(PointTool::OpenStepOrThrow(context), gain, offset);
    KernelRegion region = PointTool::OpenStepOrThrow(context);
    CpuRender::Saturate(region, 0.0f, 9999.9f);

    KernelRegion onSum = region;
    onSum.source = onSum.destination = sum;
    CpuRender::Zero(onSum);
    // Below 0 the filter refuses the size and the pass copies; above, the cost grows with it.
    const int size = std::min(ToolValues::Truncated(Value(1)), kMaxFilterSize);
    // Each pass filters the whole picture and adds into the sum, so the count is no detail to keep.
    const int passes = ToolValues::Count(Value(2), kMaxPasses);
    for (int pass = 0; pass < passes; ++pass) {
        region = PointTool::OpenStepOrThrow(context, false);
        // A size the filter refuses (below 0) leaves the pixels as they are rather than the new
        // buffer's leftovers.
        if (CpuRender::SquareFilter(region, size) != 0) CpuRender::CopyBuffer(region, false);
        CpuRender::MulAddBlendBuffer(onSum, nullptr, region.destination, nullptr, nullptr, nullptr);
    }

    region = PointTool::OpenStepOrThrow(context, false);
    region.source = sum;
    const float scale[4] = {0.04f, 0.04f, 0.04f, 1.0f};
    CpuRender::MulVec(region, scale);
    CpuRender::ASC_Sat(PointTool::OpenStepOrThrow(context), 0.5, 0.2126, 0.7152, 0.0722);
    const float amount[4] = {a, a, a, 1.0f}, one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    CpuRender::MulAddBuffer(PointTool::OpenStepOrThrow(context), amount, *picture, one);
}

}  // namespace Algorithm
