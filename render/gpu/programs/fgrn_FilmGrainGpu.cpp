// 'fgrn' FilmGrain: graphics-card program.
#include "core/tools/fgrn_FilmGrain.h"

namespace Algorithm {

void FilmGrain::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
