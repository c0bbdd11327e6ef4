// 'film' SwingTilt: model.
#include "core/tools/film_SwingTilt.h"

namespace Algorithm {

SwingTilt::SwingTilt() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* SwingTilt::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
