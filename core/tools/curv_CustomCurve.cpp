// 'curv' CustomCurve: model.
#include "core/tools/curv_CustomCurve.h"

namespace Algorithm {

CustomCurve::CustomCurve() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* CustomCurve::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
