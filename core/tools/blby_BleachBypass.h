// 'blby' BleachBypass: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Two-value kind with a GPU program and a CPU render; its defaults come from ToolBase, and Clone
// builds its copy by construction.
class BleachBypass : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'blby';
    static constexpr int kValueCount = 2;

    BleachBypass();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
