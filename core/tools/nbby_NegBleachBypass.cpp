// 'nbby' NegBleachBypass: model.
#include "core/tools/nbby_NegBleachBypass.h"

namespace Algorithm {

// Constructs the two-value nbby tool from its tag and count, and clones it through
// CloneByConstruction.
NegBleachBypass::NegBleachBypass() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* NegBleachBypass::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
