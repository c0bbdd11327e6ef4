// 'keyr' Keyer: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the keyr tool with twenty-five values and overrides for cloning, GPU program building
// and CPU rendering; DefaultValue is not overridden.
class Keyer : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'keyr';
    static constexpr int kValueCount = 25;

    Keyer();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
