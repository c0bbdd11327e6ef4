// 'shfl' ShadowFill: model.
#include "core/tools/shfl_ShadowFill.h"

namespace Algorithm {

ShadowFill::ShadowFill() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ShadowFill::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
