// '3wcc' ThreeWayCC: model.
#include "core/tools/3wcc_ThreeWayCC.h"

namespace Algorithm {

ThreeWayCC::ThreeWayCC() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ThreeWayCC::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
