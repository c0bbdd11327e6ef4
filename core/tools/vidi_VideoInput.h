// 'vidi' VideoInput: model.
#pragma once

#include "core/tools/IOBase.h"

namespace Algorithm {

// Decodes video-encoded source values into linear light.
class VideoInput : public PipelineScope::IOBase {
public:
    static constexpr ToolId kId = 'vidi';
    static constexpr int kValueCount = 13;
    enum Index {
        kGamma, kSrgb, kSetup, kBlackStretch, kStretchBelow, kWhiteBoost, kBoostAt, kHighlightRollOn,
        kExposureCompensation, kPixelAspect, kGrayRefRed, kGrayRefGreen, kGrayRefBlue
    };

    VideoInput();
    ToolBase* Clone() const override;
    void BuildGpuProgram(Pipeline& pipeline) override;
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override;
    double DefaultValue(int index) const override;
    void ChannelGains(double gains[3]) const override;
    double Transfer(double x) const override;
    int DefaultExemptIndex() const override { return kPixelAspect; }
};

// 0.18 / g per channel, or 18 when the gray reference g is 0.01 or less.
void GrayReferenceGains(double r, double g, double b, double gains[3]);

}  // namespace Algorithm
