// 'blby' BleachBypass: model.
#include "core/tools/blby_BleachBypass.h"

namespace Algorithm {

BleachBypass::BleachBypass() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* BleachBypass::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
