// 'ashl' AutoShoulder: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class AutoShoulder : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'ashl';
    static constexpr int kValueCount = 1;

    AutoShoulder();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    void RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to) override;

    // Peak statistic of the whole-image pass: raised by the first sweep, applied by the second.
    float peakLevel = 0.0f;
};

}  // namespace Algorithm
