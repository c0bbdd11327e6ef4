// 'ascs' ASC_Saturation: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// A four-value kind with both a GPU program and a CPU render, and the only kind in its pair of
// files that overrides DefaultValue.
class ASC_Saturation : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'ascs';
    static constexpr int kValueCount = 4;

    ASC_Saturation();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
