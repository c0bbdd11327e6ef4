// 'expo' Exposure: model.
#include "core/tools/expo_Exposure.h"

namespace Algorithm {

Exposure::Exposure() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Exposure::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
