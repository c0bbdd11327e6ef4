// 'cont' Contrast: model.
#include "core/tools/cont_Contrast.h"

namespace Algorithm {

Contrast::Contrast() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Contrast::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
