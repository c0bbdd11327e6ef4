// 'powk' PowerKey: processor render.
#include "core/tools/powk_PowerKey.h"

#include <algorithm>

#include "CpuRender/CpuKeys.h"
#include "core/tools/keyr_Keyer.h"
#include "core/tools/msk2_Mask2.h"
#include "platform/ExceptionInfo.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/MaskKeyCommon.h"
#include "render/cpu/ToolValues.h"

namespace Algorithm {

namespace {

constexpr int kMasksOnly = 2;
constexpr int kKeyerFirst = 2, kMaskFirst = 28, kSecondMaskFirst = 42;
// Mask2 modes that write one channel of the current region: the second mask into green, the first
// into alpha, beside the key in red.
constexpr double kGreenMode = 10.0, kAlphaMode = 6.0;

template <class Tool>
void CopyValues(const PipelineScope::ToolBase& from, int first, Tool& to) {
    for (int k = 0; k < Tool::kValueCount; ++k) to.values[static_cast<size_t>(k)] = from.Value(first + k);
}

}  // namespace

// Pulls the Keyer's key and one or two Mask2 mattes into one image (key red, second mask green, first
// mask alpha), then blends the picture saved before the key over the outside picture by their
// combination.
void PowerKey::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    using ToolValues::Rounded;
    const int keyMode = Rounded(Value(0));
    const int maskMode = Rounded(Value(41));
    const bool invert = Rounded(Value(26)) == 1;

    Keyer keyer;
    CopyValues(*this, kKeyerFirst, keyer);
    Mask2 mask;
    CopyValues(*this, kMaskFirst, mask);

    KernelRegion region;
    if (keyMode == kMasksOnly) {
        context.Kernels();
        if (!context.BeginOp(region, false)) return;
    } else {
        context.FreeTempBuffers();
        FloatBufferRGBA_IPP* saved = context.AllocTempBuffer(0, 0);
        if (!saved) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
        context.CopyInto(saved);
        keyer.RenderCpu(pipeline, context);
        if (!context.CurrentRegion(region)) return;
        region.source = saved;
    }

    if (maskMode != 0) {
        Mask2 second;
        CopyValues(*this, kSecondMaskFirst, second);
        second.values[1] = kGreenMode;
        second.RenderCpu(pipeline, context);
    }
    mask.values[1] = kAlphaMode;
    mask.RenderCpu(pipeline, context);

    const FloatBufferRGBA* outside = MaskKey::ChosenImage(context, Rounded(Value(1)));
    if (!outside) outside = context.BaseImage();
    if (outside->width < region.x1 || outside->height < region.y1) return;
    CpuRender::PowerKey(region, outside, keyMode, maskMode, invert);
}

}  // namespace Algorithm
