// 'ouga' OutputGamma: model.
#include "core/tools/ouga_OutputGamma.h"

namespace Algorithm {

OutputGamma::OutputGamma() : ToolBase(kId, kValueCount, 0) {}

// Clones carry the thumbnail and its fields too.
PipelineScope::ToolBase* OutputGamma::Clone() const {
    auto* copy = new (std::nothrow) OutputGamma();
    if (copy) copy->CopyAllFrom(*this);
    return copy;
}

double OutputGamma::DefaultValue(int index) const {
    switch (index) {
        case 0: return 2.2;
        case 1: return 1.0;
        default: return 0.0;
    }
}

}  // namespace Algorithm
