// 'star' StarFilter: model.
#include "core/tools/star_StarFilter.h"

namespace Algorithm {

StarFilter::StarFilter() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* StarFilter::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
