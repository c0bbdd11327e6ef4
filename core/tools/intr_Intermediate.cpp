// 'intr' Intermediate: model.
#include "core/tools/intr_Intermediate.h"

namespace Algorithm {

Intermediate::Intermediate() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Intermediate::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
