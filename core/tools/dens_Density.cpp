// 'dens' Density: model.
#include "core/tools/dens_Density.h"

namespace Algorithm {

Density::Density() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Density::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
