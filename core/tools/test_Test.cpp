// 'test' Test: model.
#include "core/tools/test_Test.h"

namespace Algorithm {

Test::Test() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Test::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
