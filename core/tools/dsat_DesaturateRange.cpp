// 'dsat' DesaturateRange: model.
#include "core/tools/dsat_DesaturateRange.h"

namespace Algorithm {

// Eleven values under 'dsat'; their defaults come from ToolBase, since DefaultValue is not
// overridden.
DesaturateRange::DesaturateRange() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* DesaturateRange::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
