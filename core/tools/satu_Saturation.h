// 'satu' Saturation: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the satu tool with five values, overriding cloning, GPU program building, CPU rendering
// and DefaultValue, which gives four of the five values nonzero defaults.
class Saturation : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'satu';
    static constexpr int kValueCount = 5;

    Saturation();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
