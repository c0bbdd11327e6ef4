// 'ashl' AutoShoulder: model.
#include "core/tools/ashl_AutoShoulder.h"

namespace Algorithm {

AutoShoulder::AutoShoulder() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* AutoShoulder::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
