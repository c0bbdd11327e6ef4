// 'ssfl' SpotShadowFill: model.
#include "core/tools/ssfl_SpotShadowFill.h"

namespace Algorithm {

// Constructs the ten-value ssfl tool from its tag and count, and clones it through
// CloneByConstruction.
SpotShadowFill::SpotShadowFill() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* SpotShadowFill::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
