// 'spfi' SpotFill: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

// Declares the eleven-value spfi tool. It overrides only cloning and GPU program building, and
// declares no RenderCpu override.
class SpotFill : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'spfi';
    static constexpr int kValueCount = 11;

    SpotFill();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
};

}  // namespace Algorithm
