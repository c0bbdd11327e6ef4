// 'pano' PanalogOutput: model.
#include "core/tools/pano_PanalogOutput.h"

namespace Algorithm {

PanalogOutput::PanalogOutput() : IOBase(kId, kValueCount) {}

PipelineScope::ToolBase* PanalogOutput::Clone() const { return CloneIO(*this); }

}  // namespace Algorithm
