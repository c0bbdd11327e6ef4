// 'shol' Shoulder: model.
#include "core/tools/shol_Shoulder.h"

namespace Algorithm {

Shoulder::Shoulder() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Shoulder::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
