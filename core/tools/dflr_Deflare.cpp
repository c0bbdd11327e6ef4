// 'dflr' Deflare: model.
#include "core/tools/dflr_Deflare.h"

namespace Algorithm {

Deflare::Deflare() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Deflare::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
