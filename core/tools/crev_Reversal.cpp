// 'crev' Reversal: model.
#include "core/tools/crev_Reversal.h"

namespace Algorithm {

Reversal::Reversal() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Reversal::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
