// 'chab' ChromaticAberration: model.
#pragma once

#include "core/tools/ToolBase.h"

namespace Algorithm {

class ChromaticAberration : public PipelineScope::ToolBase {
public:
    static constexpr ToolId kId = 'chab';
    static constexpr int kValueCount = 3;

    ChromaticAberration();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    void RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to) override;

    // How much each colour channel is magnified about the frame's centre (red, green, blue), from
    // the three values (times 5 for an icon); the smallest factor is 1.
    struct ChannelScales {
        double k[3];
    };
    ChannelScales Scales() const;
};

}  // namespace Algorithm
