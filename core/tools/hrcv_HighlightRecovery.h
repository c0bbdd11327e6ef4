// 'hrcv' HighlightRecovery: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class HighlightRecovery : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'hrcv';
    static constexpr int kValueCount = 3;

    HighlightRecovery();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
};

}  // namespace Algorithm
