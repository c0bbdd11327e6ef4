// 'fltr' ColorFilter: model.
#include "core/tools/fltr_ColorFilter.h"

namespace Algorithm {

ColorFilter::ColorFilter() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ColorFilter::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
