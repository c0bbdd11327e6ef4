// 'edgs' EdgeSoftness: model.
#include "core/tools/edgs_EdgeSoftness.h"

namespace Algorithm {

EdgeSoftness::EdgeSoftness() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* EdgeSoftness::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
