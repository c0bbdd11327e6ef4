// 'oggn' OffsetGammaGain: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the oggn tool with twelve values, overriding cloning, GPU program building, CPU
// rendering and DefaultValue; its defaults come from the function LiftGammaGain also uses.
class OffsetGammaGain : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'oggn';
    static constexpr int kValueCount = 12;

    OffsetGammaGain();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
