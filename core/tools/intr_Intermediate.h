// 'intr' Intermediate: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the three-value intr tool; it overrides cloning, GPU program building and CPU
// rendering, but declares no DefaultValue override of its own.
class Intermediate : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'intr';
    static constexpr int kValueCount = 3;

    Intermediate();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
