// 'cdl1' PowerOffsetSlope: model.
#include "core/tools/cdl1_PowerOffsetSlope.h"

namespace Algorithm {

PowerOffsetSlope::PowerOffsetSlope() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* PowerOffsetSlope::Clone() const { return CloneByConstruction(*this); }

void CdlChannelTerms(float slope, float offset, float power, float& lift, float& gamma, float& gain) {
    const float s = slope + offset;
    // A sum at or below 0.001 has no usable gain, so gain and lift both take the floor 0.001; e.g.
    // slope 1, offset 0.5 gives gain 1.5 and lift 0.5/1.5+1 ≈ 1.33.
    if (static_cast<double>(s) > 0.001) {
        gain = s;
        lift = offset / s + 1.0f;
        if (lift < 0.001f) lift = 0.001f;
    } else {
        gain = 0.001f;
        lift = 0.001f;
    }
    // Power is held to 0.1..10 before it becomes gamma.
    gamma = static_cast<double>(power) < 0.1 ? 0.1f : (power < 10.0f ? power : 10.0f);
}

}  // namespace Algorithm
