// '2stp' TwoStripProcess: model.
#include "core/tools/2stp_TwoStripProcess.h"

namespace Algorithm {

TwoStripProcess::TwoStripProcess() : ToolBase(kId, kValueCount, 0) {}

// Every copy the tiled render makes, for a worker or for a pending pass, is made here.
PipelineScope::ToolBase* TwoStripProcess::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
