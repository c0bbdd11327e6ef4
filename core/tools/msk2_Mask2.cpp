// 'msk2' Mask2: model.
#include "core/tools/msk2_Mask2.h"

namespace Algorithm {

Mask2::Mask2() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Mask2::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
