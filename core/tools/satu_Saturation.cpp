// 'satu' Saturation: model.
#include "core/tools/satu_Saturation.h"

namespace Algorithm {

// Builds the five-value satu tool. Value 0 defaults to 100, and values 2, 3 and 4 default to
// 0.3086, 0.6094 and 0.082, which sum to 1.0.
Saturation::Saturation() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Saturation::Clone() const { return CloneByConstruction(*this); }

double Saturation::DefaultValue(int index) const {
    switch (index) {
        case 0: return 100.0;
        case 2: return 0.3086;
        case 3: return 0.6094;
        case 4: return 0.082;
        default: return 0.0;
    }
}

}  // namespace Algorithm
