// 'intr' Intermediate: processor render.
#include "core/tools/intr_Intermediate.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/ToolValues.h"

namespace Algorithm {

namespace {
constexpr int kStore = 0, kBlend = 1;
}  // namespace

// Value 0 the target (0 the frame's loaded image, 1 and 2 the context's extra buffers 0 and 1),
// value 1 the function (0 store, 1 blend), value 2 the blend amount. A store earlier in the chain and
// a blend later in it meet in the same extra buffer, which the Pipeline releases after the chain.
void Intermediate::RenderCpu(Pipeline&, CpuContext& context) {
    const int target = ToolValues::Rounded(Value(0)), function = ToolValues::Rounded(Value(1));
    const double amount = Value(2);
    if (function == kBlend && target == 0) {
        context.BlendWithBuffer(amount, nullptr);
        return;
    }
    if (target != 1 && target != 2) return;
    const int slot = target - 1;
    if (function == kStore) {
        if (FloatBufferRGBA_IPP* buffer = context.ExtraBuffer(slot)) context.CopyInto(buffer);
    } else if (function == kBlend) {
        // Nothing stored in this frame: the buffer would hold stale pixels of another frame.
        if (!context.HasExtraBuffer(slot)) return;
        if (FloatBufferRGBA_IPP* buffer = context.ExtraBuffer(slot)) context.BlendWithBuffer(amount, buffer);
    }
}

}  // namespace Algorithm
