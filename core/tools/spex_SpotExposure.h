// 'spex' SpotExposure: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the ten-value spex tool with overrides for cloning, GPU program building and CPU
// rendering; it declares no DefaultValue override.
class SpotExposure : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'spex';
    static constexpr int kValueCount = 10;

    SpotExposure();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
