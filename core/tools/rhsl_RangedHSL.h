// 'rhsl' RangedHSL: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class RangedHSL : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'rhsl';
    static constexpr int kValueCount = 27;

    RangedHSL();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
