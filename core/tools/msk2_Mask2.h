// 'msk2' Mask2: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the twelve-value msk2 tool, overriding cloning, GPU program building and CPU rendering,
// but not DefaultValue as Mask does.
class Mask2 : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'msk2';
    static constexpr int kValueCount = 12;

    Mask2();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
