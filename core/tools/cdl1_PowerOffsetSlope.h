// 'cdl1' PowerOffsetSlope: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class PowerOffsetSlope : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'cdl1';
    static constexpr int kValueCount = 12;

    PowerOffsetSlope();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

// One channel's slope, offset and power as the lift, gamma and gain terms of the lift/gamma/gain
// kernel; in single precision like the kernel that takes them.
void CdlChannelTerms(float slope, float offset, float power, float& lift, float& gamma, float& gain);

}  // namespace Algorithm
