// 'wmcl' WarmCool: model.
#include "core/tools/wmcl_WarmCool.h"

namespace Algorithm {

WarmCool::WarmCool() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* WarmCool::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
