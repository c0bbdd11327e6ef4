// 'lggn' LiftGammaGain: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class LiftGammaGain : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'lggn';
    static constexpr int kValueCount = 12;

    LiftGammaGain();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

// The defaults of the lift/gamma/gain layout, which OffsetGammaGain shares.
double LiftGammaGainDefault(int index);

}  // namespace Algorithm
