// 'flex' Lightflex: model.
#include "core/tools/flex_Lightflex.h"

namespace Algorithm {

Lightflex::Lightflex() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Lightflex::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
