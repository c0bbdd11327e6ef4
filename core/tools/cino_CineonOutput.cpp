// 'cino' CineonOutput: model.
#include "core/tools/cino_CineonOutput.h"

#include <algorithm>
#include <cmath>

namespace Algorithm {

// Each link names the switch value that toggles it (kLinkGamma, kLinkLad, kLinkGray), unlike
// CineonInput, which passes -1.
CineonOutput::CineonOutput() : IOBase(kId, kValueCount) {
    AddLink("linkColorGamma", kLinkGamma, kRedGamma, kGreenGamma, kBlueGamma);
    AddLink("linkLADf", kLinkLad, kLad);
    AddLink("linkMiddleGray", kLinkGray, kMiddleGray);
}

PipelineScope::ToolBase* CineonOutput::Clone() const { return CloneIO(*this); }

// The four link switches default to 1, and the gammas, LAD and middle gray start at the same
// values as CineonInput.
double CineonOutput::DefaultValue(int index) const {
    switch (index) {
        case kLinkAll:
        case kLinkGamma:
        case kLinkLad:
        case kLinkGray: return 1.0;
        case kRedGamma: return 0.49;
        case kGreenGamma: return 0.57;
        case kBlueGamma: return 0.6;
        case kLad: return 445.0;
        case kMiddleGray: return 0.18;
        default: return 0.0;
    }
}

double CineonOutput::Transfer(double x) const {
    // The mean gamma is not floored here as it is in CineonInput, and the terms come from
    // Effective rather than Value.
    const double g = (Effective(kRedGamma) + Effective(kGreenGamma) + Effective(kBlueGamma)) / 3.0;
    // With equal settings and no exposure compensation this undoes CineonInput; e.g. 0.18 gives
    // 445/1023 ≈ 0.435, and 1.8 gives (445 + 0.5533/0.002)/1023 ≈ 0.705.
    return (Effective(kLad) + std::log10(x / std::max(0.0001, Effective(kMiddleGray))) * g / 0.002) / 1023.0;
}

}  // namespace Algorithm
