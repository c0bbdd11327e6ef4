// 'skin' SkinOverlay: model.
#include "core/tools/skin_SkinOverlay.h"

namespace Algorithm {

SkinOverlay::SkinOverlay() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* SkinOverlay::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
