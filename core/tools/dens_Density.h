// 'dens' Density: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Two-value kind with a GPU program and a CPU render; its defaults come from ToolBase and its
// Clone builds by construction.
class Density : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'dens';
    static constexpr int kValueCount = 2;

    Density();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
