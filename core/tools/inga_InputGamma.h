// 'inga' InputGamma: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the inga tool with two values, overriding cloning, GPU program building, CPU rendering
// and DefaultValue, whose defaults are 2.2 and 1.0.
class InputGamma : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'inga';
    static constexpr int kValueCount = 2;

    InputGamma();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
