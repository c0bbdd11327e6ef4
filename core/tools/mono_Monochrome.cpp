// 'mono' Monochrome: model.
#include "core/tools/mono_Monochrome.h"

namespace Algorithm {

Monochrome::Monochrome() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Monochrome::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
