// 'lift' PerceptualLift: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the lift tool with five values and overrides for cloning, GPU program building and CPU
// rendering; it declares no DefaultValue override.
class PerceptualLift : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'lift';
    static constexpr int kValueCount = 5;

    PerceptualLift();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
