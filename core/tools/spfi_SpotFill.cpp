// 'spfi' SpotFill: model.
#include "core/tools/spfi_SpotFill.h"

namespace Algorithm {

SpotFill::SpotFill() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* SpotFill::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
