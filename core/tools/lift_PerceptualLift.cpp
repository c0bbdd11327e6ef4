// 'lift' PerceptualLift: model.
#include "core/tools/lift_PerceptualLift.h"

namespace Algorithm {

// Constructs the five-value lift tool from its tag and count, and clones it through
// CloneByConstruction.
PerceptualLift::PerceptualLift() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* PerceptualLift::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
