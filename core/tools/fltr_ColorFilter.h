// 'fltr' ColorFilter: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Four-value kind with a GPU program and a CPU render; its defaults come from ToolBase, and Clone
// builds its copy by construction.
class ColorFilter : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'fltr';
    static constexpr int kValueCount = 4;

    ColorFilter();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
};

}  // namespace Algorithm
