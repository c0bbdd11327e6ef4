// 'ccon' ColorContrast: model.
#include "core/tools/ccon_ColorContrast.h"

namespace Algorithm {

// Five values under 'ccon'; their defaults come from ToolBase, since DefaultValue is not
// overridden.
ColorContrast::ColorContrast() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ColorContrast::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
