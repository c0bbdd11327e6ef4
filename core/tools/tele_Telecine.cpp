// 'tele' Telecine: model.
#include "core/tools/tele_Telecine.h"

namespace Algorithm {

Telecine::Telecine() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Telecine::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
