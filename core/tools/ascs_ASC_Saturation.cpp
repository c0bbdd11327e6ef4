// 'ascs' ASC_Saturation: model.
#include "core/tools/ascs_ASC_Saturation.h"

namespace Algorithm {

// Passes the kind's id and its four values to ToolBase; DefaultValue below gives these values
// their starting points.
ASC_Saturation::ASC_Saturation() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ASC_Saturation::Clone() const { return CloneByConstruction(*this); }

// Value 0 starts at 1, and values 1 to 3 start at 0.2126, 0.7152 and 0.0722, which sum to 1; any
// other index gets 0.
double ASC_Saturation::DefaultValue(int index) const {
    switch (index) {
        case 0: return 1.0;
        case 1: return 0.2126;
        case 2: return 0.7152;
        case 3: return 0.0722;
        default: return 0.0;
    }
}

}  // namespace Algorithm
