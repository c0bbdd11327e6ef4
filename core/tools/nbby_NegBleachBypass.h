// 'nbby' NegBleachBypass: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the nbby tool with two values and overrides for cloning, GPU program building and CPU
// rendering; it declares no DefaultValue override.
class NegBleachBypass : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'nbby';
    static constexpr int kValueCount = 2;

    NegBleachBypass();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
