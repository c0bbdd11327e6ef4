// 'cini' CineonInput: model.
#include "core/tools/cini_CineonInput.h"

#include <algorithm>
#include <cmath>

namespace Algorithm {

CineonInput::CineonInput() : IOBase(kId, kValueCount) {
    // Groups the three gammas, the LAD and the middle gray; where CineonOutput passes its link
    // switch indices, this kind passes -1, having none.
    AddLink("linkColorGamma", -1, kRedGamma, kGreenGamma, kBlueGamma);
    AddLink("linkLADf", -1, kLad);
    AddLink("linkMiddleGray", -1, kMiddleGray);
}

PipelineScope::ToolBase* CineonInput::Clone() const { return CloneIO(*this); }

// Exposure compensation (index 5) falls to the default branch and so starts at 0.
double CineonInput::DefaultValue(int index) const {
    switch (index) {
        case kRedGamma: return 0.49;
        case kGreenGamma: return 0.57;
        case kBlueGamma: return 0.6;
        case kLad: return 445.0;
        case kMiddleGray: return 0.18;
        case kPixelAspect: return 1.0;
        default: return 0.0;
    }
}

// 0.002 density per code value, relative to the LAD code, over the mean film gamma.
double CineonInput::Transfer(double x) const {
    // The three gammas are averaged into one exponent and floored at 0.001, so zero or negative
    // gammas never divide by zero.
    const double g = std::max(0.001, (Value(kRedGamma) + Value(kGreenGamma) + Value(kBlueGamma)) / 3.0);
    // With defaults, code 445 of 1023 (x ≈ 0.435) gives 10^0 × 0.18 = 0.18, which is middle gray.
    x = std::pow(10.0, (1023.0 * x - Value(kLad)) * 0.002 / g) * std::max(0.0001, Value(kMiddleGray));
    // Each stop of compensation doubles the result; e.g. 1 stop turns 0.18 into 0.36.
    if (Value(kExposureCompensation) != 0.0) x *= std::exp2(Value(kExposureCompensation));
    return x;
}

}  // namespace Algorithm
