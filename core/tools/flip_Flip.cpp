// 'flip' Flip: model.
#include "core/tools/flip_Flip.h"

namespace Algorithm {

Flip::Flip() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Flip::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
