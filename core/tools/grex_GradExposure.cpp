// 'grex' GradExposure: model.
#include "core/tools/grex_GradExposure.h"

namespace Algorithm {

GradExposure::GradExposure() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* GradExposure::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
