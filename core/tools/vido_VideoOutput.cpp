// 'vido' VideoOutput: model.
#include "core/tools/vido_VideoOutput.h"

#include <cmath>

#include "core/tools/vidi_VideoInput.h"

namespace Algorithm {

// Encodes linear light for output with VideoInput's steps in reverse order: highlight compression,
// then sRGB or inverse-gamma encoding, then black-stretch removal, then setup. Each value is read
// through Effective, so values linked from the input can apply.
VideoOutput::VideoOutput() : IOBase(kId, kValueCount) {
    AddLink("linkGamma", kLinkGamma, kGamma);
    AddLink("linkSRGB", kLinkSrgb, kSrgb);
    AddLink("linkITUR601", kLinkSetup, kSetup);
    AddLink("linkStretch", kLinkStretch, kBlackStretch, kStretchBelow);
    AddLink("linkRoll", kLinkRoll, kHighlightRollOff);
    AddLink("linkGrayRef", kLinkGray, kGrayRefRed, kGrayRefGreen, kGrayRefBlue);
}

PipelineScope::ToolBase* VideoOutput::Clone() const { return CloneIO(*this); }

double VideoOutput::DefaultValue(int index) const {
    // Every link switch, from kLinkAll through kLinkGray, defaults to on at 1.0.
    if (index >= kLinkAll && index <= kLinkGray) return 1.0;
    switch (index) {
        case kGamma: return 2.2;
        case kSrgb: return 1.0;
        case kStretchBelow: return 0.2;
        case kGrayRefRed:
        case kGrayRefGreen:
        case kGrayRefBlue: return 0.18;
        default: return 0.0;
    }
}

void VideoOutput::ChannelGains(double gains[3]) const {
    GrayReferenceGains(Effective(kGrayRefRed), Effective(kGrayRefGreen), Effective(kGrayRefBlue), gains);
}

double VideoOutput::Transfer(double x) const {
    if (Effective(kHighlightRollOff) > 0.0) x = ShoulderCompress(x, Effective(kHighlightRollOff));
    const double gamma = Effective(kGamma);
    if (Effective(kSrgb) == 1.0)
        x = SrgbEncode(x);
    else if (gamma > 0.0 && gamma != 1.0)
        x = std::pow(x, 1.0 / gamma);
    const double stretch = Effective(kBlackStretch), below = Effective(kStretchBelow);
    if (stretch > 0.0 && below > 0.0 && x < below) {
        const double t = x / below;
        // With stretch 1, below 0.2 and x 0.1: t=0.5, the bump is 0.075, and x becomes 0.01/0.175
        // ≈ 0.057.
        x = x * x / (x + 3.0 * stretch * below * t * (1.0 - t) * (1.0 - t));
    }
    // Setup is applied last here, while VideoInput removes it first.
    if (Effective(kSetup) == 1.0) x = x * kSetupRange + kSetupBlack;
    return x;
}

}  // namespace Algorithm
