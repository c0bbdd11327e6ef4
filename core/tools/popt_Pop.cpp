// 'popt' Pop: model.
#include "core/tools/popt_Pop.h"

namespace Algorithm {

// Builds the two-value popt tool. Value 1 defaults to 100, and value 0, like any other index,
// defaults to 0.
Pop::Pop() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Pop::Clone() const { return CloneByConstruction(*this); }

double Pop::DefaultValue(int index) const {
    switch (index) {
        case 1: return 100.0;
        default: return 0.0;
    }
}

}  // namespace Algorithm
