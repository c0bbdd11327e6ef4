// 'popt' Pop: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the popt tool with two values, overriding cloning, GPU program building, CPU rendering
// and DefaultValue, which gives value 1 a default of 100.
class Pop : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'popt';
    static constexpr int kValueCount = 2;

    Pop();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
