// 'lgg2' LGG2: model.
#include "core/tools/lgg2_LGG2.h"

namespace Algorithm {

LGG2::LGG2() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* LGG2::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
