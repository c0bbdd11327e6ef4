// 'grad' Gradient: model.
#include "core/tools/grad_Gradient.h"

namespace Algorithm {

Gradient::Gradient() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Gradient::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
