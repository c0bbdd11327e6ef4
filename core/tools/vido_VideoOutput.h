// 'vido' VideoOutput: model.
#pragma once

#include "core/tools/IOBase.h"

namespace Algorithm {

// Encodes linear light for the result; renders with its effective values (its own overlaid with the
// linked values of the input tool).
class VideoOutput : public PipelineScope::IOBase {
public:
    static constexpr ToolId kId = 'vido';
    static constexpr int kValueCount = 16;
    enum Index {
        kLinkAll, kLinkGamma, kLinkSrgb, kLinkSetup, kLinkStretch, kLinkRoll, kLinkGray,
        kGamma, kSrgb, kSetup, kBlackStretch, kStretchBelow, kHighlightRollOff,
        kGrayRefRed, kGrayRefGreen, kGrayRefBlue
    };

    VideoOutput();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
    void ChannelGains(double gains[3]) const override;
    double Transfer(double x) const override;
    int LinkSwitchIndex() const override { return kLinkAll; }
};

}  // namespace Algorithm
