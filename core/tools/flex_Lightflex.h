// 'flex' Lightflex: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Five-value kind with a GPU program and a CPU render; its defaults come from ToolBase and its
// Clone builds by construction.
class Lightflex : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'flex';
    static constexpr int kValueCount = 5;

    Lightflex();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
