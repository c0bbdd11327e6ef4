// 'hrcv' HighlightRecovery: model.
#include "core/tools/hrcv_HighlightRecovery.h"

namespace Algorithm {

// Builds the three-value hrcv tool and gives its defaults: value 1 defaults to 1.0, value 2 to
// 10.0, and any other index to 0.0.
HighlightRecovery::HighlightRecovery() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* HighlightRecovery::Clone() const { return CloneByConstruction(*this); }

double HighlightRecovery::DefaultValue(int index) const {
    switch (index) {
        case 1: return 1.0;
        case 2: return 10.0;
        default: return 0.0;
    }
}

}  // namespace Algorithm
