// '3wcc' ThreeWayCC: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class ThreeWayCC : public PipelineScope::ToolBase {
public:
    // The key that the pipeline's tileability checks use for this tool.
    static constexpr ToolId kId = '3wcc';
    // Fourteen values, handed to the base constructor along with kId.
    static constexpr int kValueCount = 14;

    ThreeWayCC();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
