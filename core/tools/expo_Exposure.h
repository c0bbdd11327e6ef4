// 'expo' Exposure: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Single-value kind with a GPU program and a CPU render; its default comes from ToolBase and its
// Clone builds by construction.
class Exposure : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'expo';
    static constexpr int kValueCount = 1;

    Exposure();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
