// 'grad' Gradient: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Ten-value kind with a GPU program and a CPU render; its defaults come from ToolBase and its
// Clone builds by construction.
class Gradient : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'grad';
    static constexpr int kValueCount = 10;

    Gradient();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
