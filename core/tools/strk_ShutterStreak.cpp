// 'strk' ShutterStreak: model.
#include "core/tools/strk_ShutterStreak.h"

namespace Algorithm {

// Constructs the strk tool from its tag and value count, and clones it through
// CloneByConstruction.
ShutterStreak::ShutterStreak() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ShutterStreak::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
