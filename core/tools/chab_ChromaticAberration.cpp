// 'chab' ChromaticAberration: model.
#include "core/tools/chab_ChromaticAberration.h"

namespace Algorithm {

ChromaticAberration::ChromaticAberration() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ChromaticAberration::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
