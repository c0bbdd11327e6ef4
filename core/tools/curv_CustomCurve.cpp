// 'curv' CustomCurve: model.
#include "core/tools/curv_CustomCurve.h"

#include <limits>

namespace Algorithm {

CustomCurve::CustomCurve() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* CustomCurve::Clone() const { return CloneByConstruction(*this); }

float CustomCurve::GammaSpace() const {
    const double value = Value(36);
    if (!(value > 0.0 && value <= std::numeric_limits<float>::max())) return 1.0f;
    const float gamma = static_cast<float>(value);
    return gamma > 0.0f ? gamma : 1.0f;  // a positive value too small for a float
}

}  // namespace Algorithm
