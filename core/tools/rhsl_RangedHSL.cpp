// 'rhsl' RangedHSL: model.
#include "core/tools/rhsl_RangedHSL.h"

namespace Algorithm {

RangedHSL::RangedHSL() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* RangedHSL::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
