// 'anam' Anamorphic: model.
#include "core/tools/anam_Anamorphic.h"

namespace Algorithm {

Anamorphic::Anamorphic() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Anamorphic::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
