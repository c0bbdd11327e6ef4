// 'inga' InputGamma: model.
#include "core/tools/inga_InputGamma.h"

namespace Algorithm {

InputGamma::InputGamma() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* InputGamma::Clone() const { return CloneByConstruction(*this); }

double InputGamma::DefaultValue(int index) const {
    switch (index) {
        case 0: return 2.2;
        case 1: return 1.0;
        default: return 0.0;
    }
}

}  // namespace Algorithm
