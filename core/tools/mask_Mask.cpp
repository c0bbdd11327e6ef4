// 'mask' Mask: model.
#include "core/tools/mask_Mask.h"

namespace Algorithm {

// Builds the eleven-value mask tool. Its defaults are -25 for value 4, 25 for values 6 and 7, 5
// for value 8, 0.7 for value 10, and 0 otherwise.
Mask::Mask() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Mask::Clone() const { return CloneByConstruction(*this); }

double Mask::DefaultValue(int index) const {
    switch (index) {
        case 4: return -25.0;
        case 6: return 25.0;
        case 7: return 25.0;
        case 8: return 5.0;
        case 10: return 0.7;
        default: return 0.0;
    }
}

}  // namespace Algorithm
