// 'look' sample look: graphics-card program.
#include "lookfiles/SampleLook.h"

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/programs/ToolProgramCommon.h"

namespace SampleLook {

void Builder::BuildGpuProgram(Pipeline& pipeline) {
    // max(x, 0)^2.2 decodes the display-encoded sample when the look has no input tool.
    if (inputTool)
        inputTool->BuildGpuProgram(pipeline);
    else
        ToolProgram::WriteInOpenProgram(pipeline, [](LowLevelShader& s) { s.EmitGammaClamped(2.2); });
    for (PipelineScope::ToolBase* tool : tools)
        if (tool && !tool->bypassed) tool->BuildGpuProgram(pipeline);
    // x^(1/2.2) encodes the result again, after the pending linear operation.
    pipeline.BeginProgram(true);
    pipeline.FlushLinearOp();
    ToolProgram::WriteInOpenProgram(pipeline, [](LowLevelShader& s) { s.EmitGamma(2.2); });
}

}  // namespace SampleLook
