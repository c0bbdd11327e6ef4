// 'diff' Diffusion: model.
#include "core/tools/diff_Diffusion.h"

namespace Algorithm {

Diffusion::Diffusion() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Diffusion::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
