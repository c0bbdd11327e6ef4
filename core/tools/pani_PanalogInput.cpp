// 'pani' PanalogInput: model.
#include "core/tools/pani_PanalogInput.h"

#include <algorithm>
#include <cmath>

#include "core/tools/PanalogDecodeTable.h"

namespace Algorithm {

PanalogInput::PanalogInput() : IOBase(kId, kValueCount) { AddLink("linkITUR601", 0, kSetup); }

PipelineScope::ToolBase* PanalogInput::Clone() const { return CloneIO(*this); }

double PanalogInput::DefaultValue(int index) const { return index == kPixelAspect ? 1.0 : 0.0; }

double PanalogInput::Transfer(double x) const {
    if (Value(kSetup) == 1.0) x = (x - kSetupBlack) / kSetupRange;
    // Clamped as a double first: a huge or NaN value must not reach the integer conversion.
    const double scaled = std::clamp(x * 1023.0 + 0.5, 0.0, 1023.0);
    const int code = std::isnan(scaled) ? 0 : static_cast<int>(scaled);
    x = PanalogDecodeTable[code * 4];
    if (Value(kExposureCompensation) != 0.0) x *= std::exp2(Value(kExposureCompensation));
    return x;
}

}  // namespace Algorithm
