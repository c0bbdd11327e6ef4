// 'grex' GradExposure: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the grex tool: ten values, an identifier tag, and the ToolBase overrides for cloning,
// GPU program building and CPU rendering.
class GradExposure : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'grex';
    static constexpr int kValueCount = 10;

    GradExposure();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
