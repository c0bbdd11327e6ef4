// 'spex' SpotExposure: model.
#include "core/tools/spex_SpotExposure.h"

namespace Algorithm {

SpotExposure::SpotExposure() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* SpotExposure::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
