// 'flip' Flip: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Takes no values at all, since kValueCount is 0, yet still overrides both the GPU program and the
// CPU render.
class Flip : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'flip';
    static constexpr int kValueCount = 0;

    Flip();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
