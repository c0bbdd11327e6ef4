// 'crev' Reversal: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Two-value kind with a GPU program and a CPU render; its defaults come from ToolBase and its
// Clone builds by construction.
class Reversal : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'crev';
    static constexpr int kValueCount = 2;

    Reversal();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
