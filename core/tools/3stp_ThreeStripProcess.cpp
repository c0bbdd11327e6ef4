// '3stp' ThreeStripProcess: model.
#include "core/tools/3stp_ThreeStripProcess.h"

namespace Algorithm {

// Passes the base its id and its value count, with 0 as the third argument.
ThreeStripProcess::ThreeStripProcess() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ThreeStripProcess::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
