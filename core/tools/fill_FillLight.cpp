// 'fill' FillLight: model.
#include "core/tools/fill_FillLight.h"

namespace Algorithm {

FillLight::FillLight() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* FillLight::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
