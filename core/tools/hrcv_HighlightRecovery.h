// 'hrcv' HighlightRecovery: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class HighlightRecovery : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'hrcv';
    static constexpr int kValueCount = 3;
    // Bounds of the values that count work: passes (value 2), ten times the default, and the
    // filter's pixel offset (value 1).
    static constexpr int kMaxPasses = 100;
    static constexpr int kMaxFilterSize = 64;

    HighlightRecovery();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
