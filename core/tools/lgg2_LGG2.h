// 'lgg2' LGG2: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the twelve-value lgg2 tool, overriding cloning, GPU program building and CPU rendering;
// unlike LiftGammaGain, it does not override DefaultValue.
class LGG2 : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'lgg2';
    static constexpr int kValueCount = 12;

    LGG2();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
