// 'look' sample look: processor render.
#include "lookfiles/SampleLook.h"

#include "render/cpu/CpuContext.h"

namespace SampleLook {

// The sample is display-encoded: a plain 2.2 decode stands in for a look without an input tool, and
// the result is always encoded with 2.2, whatever output tool the look names.
void Builder::RenderCpu(Pipeline& pipeline, CpuContext& context) {
    if (inputTool)
        inputTool->RenderCpu(pipeline, context);
    else
        context.ToLinear(2.2, 0, 0, 0, 0, 0, false, false);
    for (PipelineScope::ToolBase* tool : tools)
        if (tool && !tool->bypassed) tool->RenderCpu(pipeline, context);
    context.FromLinear(2.2, 0, 0, 0, false, false);
}

}  // namespace SampleLook
