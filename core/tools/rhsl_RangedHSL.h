// 'rhsl' RangedHSL: model.
#pragma once

#include <array>
#include <vector>

#include "core/tools/ToolBase.h"

namespace Algorithm {

class RangedHSL : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'rhsl';
    static constexpr int kValueCount = 27;

    RangedHSL();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;

private:
    // The processor's spread of the bands over the hue circle, and the band values it was made from:
    // each copy a band worker renders keeps its own.
    std::vector<float> spread_;
    std::array<double, 24> spreadFrom_{};
};

}  // namespace Algorithm
