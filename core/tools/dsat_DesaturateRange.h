// 'dsat' DesaturateRange: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Eleven-value kind with a GPU program and a CPU render; the .cpp adds only construction and a
// by-construction Clone.
class DesaturateRange : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'dsat';
    static constexpr int kValueCount = 11;

    DesaturateRange();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
