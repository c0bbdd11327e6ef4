// 'wmcl' WarmCool: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// A tool holding three values that renders through either a GPU program or the CPU; Clone copies
// it by construction.
class WarmCool : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'wmcl';
    // Handed to the ToolBase constructor as the number of values this tool holds.
    static constexpr int kValueCount = 3;

    WarmCool();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
