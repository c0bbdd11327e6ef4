// 'test' Test: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the five-value test tool with overrides for cloning, GPU program building and CPU
// rendering; it declares no DefaultValue override.
class Test : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'test';
    static constexpr int kValueCount = 5;

    Test();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
