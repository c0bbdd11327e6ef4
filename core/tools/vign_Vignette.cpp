// 'vign' Vignette: model.
#include "core/tools/vign_Vignette.h"

namespace Algorithm {

Vignette::Vignette() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Vignette::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
