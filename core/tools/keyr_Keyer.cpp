// 'keyr' Keyer: model.
#include "core/tools/keyr_Keyer.h"

namespace Algorithm {

Keyer::Keyer() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Keyer::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
