// 'huer' Hue: model.
#include "core/tools/huer_Hue.h"

namespace Algorithm {

Hue::Hue() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* Hue::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
