// 'powk' PowerKey: model.
#include "core/tools/powk_PowerKey.h"

namespace Algorithm {

PowerKey::PowerKey() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* PowerKey::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
