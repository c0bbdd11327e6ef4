// 'dif2' Diffusion2: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Eight-value kind that overrides only BuildGpuProgram; its Clone copies every field through
// CopyAllFrom.
class Diffusion2 : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'dif2';
    static constexpr int kValueCount = 8;

    Diffusion2();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
};

}  // namespace Algorithm
