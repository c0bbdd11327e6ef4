// 'cont' Contrast: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Three-value kind with a GPU program and a CPU render; its defaults come from ToolBase and its
// Clone builds by construction.
class Contrast : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'cont';
    static constexpr int kValueCount = 3;

    Contrast();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
