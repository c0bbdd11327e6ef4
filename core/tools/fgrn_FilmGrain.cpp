// 'fgrn' FilmGrain: model.
#include "core/tools/fgrn_FilmGrain.h"

namespace Algorithm {

FilmGrain::FilmGrain() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* FilmGrain::Clone() const { return CloneByConstruction(*this); }

}  // namespace Algorithm
