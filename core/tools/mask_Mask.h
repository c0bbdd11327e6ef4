// 'mask' Mask: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the mask tool with eleven values, overriding cloning, GPU program building, CPU
// rendering and DefaultValue, which sets five values to nonzero defaults.
class Mask : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'mask';
    static constexpr int kValueCount = 11;

    Mask();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
