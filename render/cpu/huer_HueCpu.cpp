// 'huer' Hue: processor render.
#include "CpuRender/CpuColor.h"
#include "CpuRender/CpuRenderIntelF32.h"
#include "core/tools/huer_Hue.h"
#include "render/cpu/CpuContext.h"

namespace Algorithm {

// Value 0 the rotation in degrees, handed on as a fraction of a turn (360 is one whole turn).
void Hue::RenderCpu(Pipeline&, CpuContext& context) {
    const float turns = static_cast<float>(Value(0)) / 360.0f;
    if (turns == 0.0f) return;
    context.Kernels();
    KernelRegion region;
    if (!context.BeginOp(region, true)) return;
    // The kernel leaves the destination's alpha alone; a frame's first operation writes a fresh
    // buffer, which must carry the source's alpha.
    if (region.source != region.destination) CpuRender::CopyBuffer(region, false);
    ::HueRotation(region, turns);
}

}  // namespace Algorithm
