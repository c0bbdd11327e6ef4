// 'vidi' VideoInput: model.
#include "core/tools/vidi_VideoInput.h"

#include <algorithm>
#include <cmath>

namespace Algorithm {

// Decodes video-encoded values into linear light. The constructor registers named links over value
// indices, and DefaultValue seeds the values. ChannelGains derives per-channel gains from the gray
// references, and Transfer applies its curve steps in a fixed order.
VideoInput::VideoInput() : IOBase(kId, kValueCount) {
    AddLink("linkGamma", 0, kGamma);
    AddLink("linkSRGB", 0, kSrgb);
    AddLink("linkITUR601", 0, kSetup);
    AddLink("linkStretch", 0, kBlackStretch, kStretchBelow);
    AddLink("linkRoll", 0, kHighlightRollOn);
    AddLink("linkGrayRef", 0, kGrayRefRed, kGrayRefGreen, kGrayRefBlue);
}

PipelineScope::ToolBase* VideoInput::Clone() const { return CloneIO(*this); }

double VideoInput::DefaultValue(int index) const {
    switch (index) {
        case kGamma: return 2.2;
        case kSrgb: return 1.0;
        case kStretchBelow: return 0.2;
        case kBoostAt: return 0.9;
        case kPixelAspect: return 1.0;
        case kGrayRefRed:
        case kGrayRefGreen:
        case kGrayRefBlue: return 0.18;
        default: return 0.0;
    }
}

void GrayReferenceGains(double r, double g, double b, double gains[3]) {
    const double refs[3] = {r, g, b};
    // Above 0.01 the gain is 0.18/ref, so 0.36 gives 0.5. At 0.01 or below, the gain is 18, which
    // is what 0.18/0.01 gives.
    for (int c = 0; c < 3; ++c) gains[c] = refs[c] > 0.01 ? 0.18 / refs[c] : 18.0;
}

void VideoInput::ChannelGains(double gains[3]) const {
    GrayReferenceGains(Value(kGrayRefRed), Value(kGrayRefGreen), Value(kGrayRefBlue), gains);
}

double VideoInput::Transfer(double x) const {
    if (Value(kSetup) == 1.0) x = (x - kSetupBlack) / kSetupRange;
    const double stretch = Value(kBlackStretch), below = Value(kStretchBelow);
    // The added bump is zero at x=0 and at x=below. For example, stretch 1, below 0.2 and x 0.1
    // give t=0.5 and add 0.075.
    if (stretch > 0.0 && below > 0.0 && x < below) {
        const double t = x / below;
        x += 3.0 * stretch * below * t * (1.0 - t) * (1.0 - t);
    }
    if (Value(kSrgb) == 1.0)
        x = SrgbDecode(x);
    else if (Value(kGamma) != 1.0)
        x = std::pow(x, Value(kGamma));
    if (Value(kHighlightRollOn) > 0.0) x = ShoulderExpand(x, Value(kHighlightRollOn));
    if (Value(kWhiteBoost) > 0.0) {
        // m is capped at 0.99 so the 1−m divisor stays nonzero.
        const double m = std::min(0.99, Value(kBoostAt));
        const double u = std::clamp((x - m) / (1.0 - m), 0.0, 1.0);
        x *= 1.0 + 3.0 * Value(kWhiteBoost) * (1.0 - m) * u * u * u;
    }
    // Compensation is in stops: 1 doubles x and −1 halves it.
    if (Value(kExposureCompensation) != 0.0) x *= std::exp2(Value(kExposureCompensation));
    return x;
}

}  // namespace Algorithm
