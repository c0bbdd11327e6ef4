// 'dif2' Diffusion2: model.
#include "core/tools/dif2_Diffusion2.h"

namespace Algorithm {

Diffusion2::Diffusion2() : ToolBase(kId, kValueCount, 0) {}

// Clones carry the thumbnail and its fields too.
PipelineScope::ToolBase* Diffusion2::Clone() const {
    auto* copy = new (std::nothrow) Diffusion2();
    if (copy) copy->CopyAllFrom(*this);
    return copy;
}

}  // namespace Algorithm
